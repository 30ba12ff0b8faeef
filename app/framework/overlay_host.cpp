/*
 * Keeps a transparent layer the size of its window, above the window's other children, that takes
 * mouse input only where its shown child overlays lie. It filters the window for resizes, for new
 * children (which would otherwise stack above it) and for unanswered Escape. It filters each child
 * for move, resize, show and hide, and each of these recomputes the input area. Escape dismisses
 * the highest shown overlay that has a dismiss action, else the navigator's top dialog route.
 */
#include "framework/overlay_host.h"

#include "framework/dialog_route.h"
#include "framework/navigator.h"
#include "framework/return_as_space.h"

#include <QChildEvent>
#include <QKeyEvent>

OverlayHost::OverlayHost(QWidget *window)
    : QWidget(window)
{
    setAttribute(Qt::WA_NoSystemBackground);
    if (window) {
        window->installEventFilter(this);
        setGeometry(window->rect());
        // The ReturnAsSpace filter takes the window as its QObject parent, so it lives as long as
        // the window does.
        new ReturnAsSpace(window);
    }
    updateInputRegion();
    raise();
    show();
}

OverlayHost *OverlayHost::of(const QWidget *widget)
{
    if (!widget)
        return nullptr;
    // The first OverlayHost found among all descendants of the window.
    return widget->window()->findChild<OverlayHost *>();
}

void OverlayHost::add(QWidget *overlay, std::function<void()> dismiss)
{
    // Keyed by the overlay object; childEvent drops the entry when the child leaves the layer.
    if (dismiss)
        m_dismissals.insert(overlay, std::move(dismiss));
    overlay->setParent(this);
    overlay->raise();
    overlay->show();
    raise();
    updateInputRegion();
}

void OverlayHost::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    // A deleted overlay is no widget any more when it is reported: whatever
    // the child is by now, its Escape action and its input go with it.
    if (event->removed()) {
        m_dismissals.remove(event->child());
        updateInputRegion();
        return;
    }
    if (!event->child()->isWidgetType())
        return;
    if (event->added()) {
        // Filtering each child lets its geometry and visibility changes update the input region.
        event->child()->installEventFilter(this);
        updateInputRegion();
    }
}

bool OverlayHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (event->type() == QEvent::ChildAdded)
            raise();
        // Reached the window: no widget on the way took it.
        else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel)
                 && dismissTopLayer())
            return true;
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

bool OverlayHost::dismissTopLayer()
{
    const QObjectList overlays = children();
    // Goes from the last child to the first, which is from the topmost in stacking order, since
    // raise() moves a child to the end of the list.
    for (auto it = overlays.crbegin(); it != overlays.crend(); ++it) {
        auto *overlay = qobject_cast<QWidget *>(*it);
        const auto found = m_dismissals.constFind(*it);
        if (!overlay || overlay->isHidden() || found == m_dismissals.cend())
            continue;
        // The call may take the overlay away.
        const std::function<void()> dismiss = found.value();
        dismiss();
        return true;
    }
    // With no dismissable overlay, it uses the navigator found anywhere under the window and
    // dismisses that navigator's top route only if it is a DialogRoute.
    auto *navigator = parentWidget() ? parentWidget()->findChild<Navigator *>() : nullptr;
    auto *dialog = navigator ? qobject_cast<DialogRoute *>(navigator->topRoute()) : nullptr;
    if (!dialog)
        return false;
    dialog->dismiss();
    return true;
}

void OverlayHost::updateInputRegion()
{
    QRegion region;
    for (QObject *child : children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && !widget->isHidden())
            region += widget->geometry();
    }
    // Overlays partly outside the layer count only where they overlap it.
    region &= rect();
    // An empty mask would mean no mask at all, so without overlays the layer
    // lets every input through instead.
    setAttribute(Qt::WA_TransparentForMouseEvents, region.isEmpty());
    if (region.isEmpty())
        clearMask();
    else
        setMask(region);
}
