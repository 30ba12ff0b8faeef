#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

// Asks the platform's folder chooser, its accept button reading
// `confirmText` (the platform's own when empty). Nothing when the user
// cancels or picks nothing. A chooser that cannot be shown is no choice
// either: its failure goes to the developer log and, while `context` is
// still shown, into a red snack bar.
QCoro::Task<std::optional<QString>> chooseFolder(QPointer<QWidget> context, QString confirmText);
