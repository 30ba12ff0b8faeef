#pragma once

#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// How the record pages show the record dialogs: in the record dialog frame
// over the window, closed by a click outside, and told once when the dialog
// is done with, so the page reloads its list exactly once.
namespace RecordDialogHost {

// Shows `content` (a RecordDialog, or any screen) in the frame, in a box of
// `box` when given. `onClosed` runs once: when the dialog has closed and a
// save it started has ended, so a record saved after a click outside is
// listed. Nothing is shown, and `content` is deleted, without a navigator.
void show(QWidget *context, QWidget *content, std::optional<QSize> box, std::function<void()> onClosed);

// Shows the delete dialog of a record, which a click outside does not
// close. `onClosed` runs once, with whether the record was deleted, when the
// dialog has closed and a deletion it started has ended.
void showDelete(QWidget *context, QString folderId, QString patientId, QString patientName,
                std::function<void(bool deleted)> onClosed);

} // namespace RecordDialogHost
