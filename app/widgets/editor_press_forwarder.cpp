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
    if (!target)
        return QObject::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPointF inTarget = target->mapFrom(m_box, mouse->position());
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    // The first button down decides for the whole gesture. A press on the
    // editor, passed up unused, stays the box's.
    if (press && mouse->buttons() == mouse->button())
        m_forwarding = m_editor->isEnabled() && !target->rect().contains(inTarget.toPoint());
    if (!m_forwarding)
        return QObject::eventFilter(watched, event);
    // The box holds the mouse until the release, so the drag reaches the
    // editor through it, on the text as well as beside it.
    const QPointF nearest(std::clamp(inTarget.x(), 0.0, qreal(target->width() - 1)),
                          std::clamp(inTarget.y(), 0.0, qreal(target->height() - 1)));
    if (press)
        m_editor->setFocus(Qt::MouseFocusReason);
    if (event->type() == QEvent::MouseButtonRelease && mouse->buttons() == Qt::NoButton)
        m_forwarding = false;
    QMouseEvent forwarded(event->type(), nearest, target->mapTo(target->window(), nearest),
                          target->mapToGlobal(nearest), mouse->button(), mouse->buttons(), mouse->modifiers(),
                          mouse->pointingDevice());
    QCoreApplication::sendEvent(target, &forwarded);
    mouse->setAccepted(forwarded.isAccepted());
    return true;
}
