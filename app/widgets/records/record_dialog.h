#pragma once

#include <QWidget>

#include <functional>

class RecordSave;

// A dialog that creates or edits a record. It closes its own route the
// dialogs' pause (DialogFrame::closeDelayMs) after the server accepted the
// record; a save still running when the
// dialog closes goes on, and the page that opened the dialog may wait for it
// (saveStarted).
class RecordDialog : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // True while the dialog's route is on its navigator's stack.
    bool isOpen() const;

signals:
    // A save began; `save` may outlive the dialog and deletes itself.
    void saveStarted(RecordSave *save);

protected:
    // Leaves the dialog's route; nothing when it has left already.
    void closeDialog();
    // Closes the dialog DialogFrame::closeDelayMs from now, unless it has closed by then;
    // `beforeClosing` runs just before.
    void closeSoon(std::function<void()> beforeClosing = {});
};
