#include "framework/return_as_space.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

bool isReturn(const QKeyEvent *key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Typing goes into it, Enter included.
bool takesText(const QWidget *w)
{
    if (const auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->isEditable();
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w);
}

} // namespace

ReturnAsSpace::ReturnAsSpace(QWidget *root)
    : QObject(root)
{
    root->installEventFilter(this);
}

bool ReturnAsSpace::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    QWidget *focus = QApplication::focusWidget();
    // The app's root need not be a window: the runner's window may hold it.
    const auto *root = static_cast<QWidget *>(watched);
    if (!isReturn(key) || !focus || !(focus == root || root->isAncestorOf(focus)) || takesText(focus))
        return false;
    // A held key presses once: its repeats go nowhere.
    if (!key->isAutoRepeat()) {
        QKeyEvent space(event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(focus, &space);
    }
    return true;
}
