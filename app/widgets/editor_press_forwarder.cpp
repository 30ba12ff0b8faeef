#include "widgets/editor_press_forwarder.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>

EditorPressForwarder::EditorPressForwarder(QWidget *box, QWidget *editor)
    : QObject(box)
    , m_box(box)
    , m_editor(editor)
{
    box->setCursor(Qt::IBeamCursor);
    box->installEventFilter(this);
}

QWidget *EditorPressForwarder::mouseTarget() const
{
    if (auto *area = qobject_cast<QAbstractScrollArea *>(m_editor.data()))
        return area->viewport();
    return m_editor;
}

bool EditorPressForwarder::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        break;
    default:
        return QObject::eventFilter(watched, event);
    }
    QWidget *target = watched == m_box && m_editor ? mouseTarget() : nullptr;
    if (!target || !m_editor->isEnabled())
        return QObject::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPointF inTarget = target->mapFrom(m_box, mouse->position());
    // The editor's own event, passed up unused, stays the box's.
    if (target->rect().contains(inTarget.toPoint()))
        return QObject::eventFilter(watched, event);
    const QPointF nearest(std::clamp(inTarget.x(), 0.0, qreal(target->width() - 1)),
                          std::clamp(inTarget.y(), 0.0, qreal(target->height() - 1)));
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        m_editor->setFocus(Qt::MouseFocusReason);
    QMouseEvent forwarded(event->type(), nearest, target->mapTo(target->window(), nearest),
                          target->mapToGlobal(nearest), mouse->button(), mouse->buttons(), mouse->modifiers(),
                          mouse->pointingDevice());
    QCoreApplication::sendEvent(target, &forwarded);
    mouse->setAccepted(forwarded.isAccepted());
    return true;
}
