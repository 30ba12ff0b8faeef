#include "widgets/decorative_icon.h"

#include <QAction>
#include <QIcon>

QAction *addDecorativeIcon(QLineEdit *line, const QIcon &icon, QLineEdit::ActionPosition position)
{
    QAction *action = line->addAction(icon, position);
    // The line edit shows the action through a button of its own.
    for (QObject *shown : action->associatedObjects()) {
        auto *widget = qobject_cast<QWidget *>(shown);
        if (widget && widget != line)
            widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    return action;
}
