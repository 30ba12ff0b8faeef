#pragma once

#include <QLineEdit>

class QAction;
class QIcon;

// Shows `icon` inside `line` at `position` as a picture that is part of the
// box: a press or a drag on it goes to the line as one beside its text does,
// where Qt's button for the icon would take the press and do nothing.
QAction *addDecorativeIcon(QLineEdit *line, const QIcon &icon, QLineEdit::ActionPosition position);
