#include "framework/overlay_host.h"

#include <QChildEvent>

OverlayHost::OverlayHost(QWidget *window)
    : QWidget(window)
{
    setAttribute(Qt::WA_NoSystemBackground);
    if (window) {
        window->installEventFilter(this);
        setGeometry(window->rect());
    }
    updateInputRegion();
    raise();
    show();
}

OverlayHost *OverlayHost::of(const QWidget *widget)
{
    if (!widget)
        return nullptr;
    return widget->window()->findChild<OverlayHost *>();
}

void OverlayHost::add(QWidget *overlay)
{
    overlay->setParent(this);
    overlay->raise();
    overlay->show();
    raise();
    updateInputRegion();
}

void OverlayHost::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    if (!event->child()->isWidgetType())
        return;
    if (event->added())
        event->child()->installEventFilter(this);
    if (event->added() || event->removed())
        updateInputRegion();
}

bool OverlayHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (event->type() == QEvent::ChildAdded)
            raise();
    } else if (watched->parent() == this) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            updateInputRegion();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OverlayHost::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit resized(size());
}

void OverlayHost::updateInputRegion()
{
    QRegion region;
    for (QObject *child : children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && !widget->isHidden())
            region += widget->geometry();
    }
    region &= rect();
    // An empty mask would mean no mask at all, so without overlays the layer
    // lets every input through instead.
    setAttribute(Qt::WA_TransparentForMouseEvents, region.isEmpty());
    if (region.isEmpty())
        clearMask();
    else
        setMask(region);
}
