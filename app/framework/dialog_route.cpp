#include "framework/dialog_route.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {
// The space kept free around the box on each side.
constexpr int horizontalInset = 40;
constexpr int verticalInset = 24;
// Marks the buttons a box declared its cancel controls.
constexpr char cancelControlProperty[] = "dialogRouteCancelControl";

bool takesTabFocus(const QWidget *w)
{
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}
} // namespace

DialogRoute::DialogRoute(QWidget *box, ScrimTap scrimTap)
    : Route(box)
    , m_scrimTap(scrimTap)
{
    if (box)
        box->installEventFilter(this);
}

bool DialogRoute::isOpaque() const
{
    return false;
}

DialogRoute::ScrimTap DialogRoute::scrimTap() const
{
    return m_scrimTap;
}

QColor DialogRoute::scrimColor()
{
    return QColor(0, 0, 0, 0x8A);
}

void DialogRoute::setCancelControl(QAbstractButton *control)
{
    control->setProperty(cancelControlProperty, true);
}

void DialogRoute::dismiss()
{
    if (!isCurrent())
        return;
    const QList<QAbstractButton *> controls = cancelControls();
    if (controls.isEmpty()) {
        if (m_scrimTap == ScrimTap::Closes)
            leave();
        return;
    }
    // A box whose way out is disabled (its operation runs) or hidden stays.
    QWidget *box = screen();
    for (QAbstractButton *control : controls) {
        if (control->isEnabled() && control->isVisibleTo(box)) {
            control->click();
            return;
        }
    }
}

QList<QAbstractButton *> DialogRoute::cancelControls() const
{
    QList<QAbstractButton *> controls;
    if (QWidget *box = screen()) {
        for (QAbstractButton *button : box->findChildren<QAbstractButton *>()) {
            if (button->property(cancelControlProperty).toBool())
                controls.append(button);
        }
    }
    return controls;
}

void DialogRoute::activate()
{
    QWidget *box = screen();
    QWidget *focus = QApplication::focusWidget();
    if (box && focus && box->isAncestorOf(focus))
        return;
    if (restoreFocus())
        return;
    if (box) {
        for (QWidget *w = box->nextInFocusChain(); w && w != box; w = w->nextInFocusChain()) {
            if (box->isAncestorOf(w) && takesTabFocus(w)) {
                w->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }
    Route::activate();
}

bool DialogRoute::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_pressedOnScrim = mouse->button() == Qt::LeftButton && isOnScrim(mouse->position());
        event->accept();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const bool tapped = m_pressedOnScrim && mouse->button() == Qt::LeftButton && isOnScrim(mouse->position());
        m_pressedOnScrim = false;
        event->accept();
        if (tapped && m_scrimTap == ScrimTap::Closes)
            leave();
        return true;
    }
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        // What misses the box stops at the scrim.
        event->accept();
        return true;
    default:
        return Route::event(event);
    }
}

bool DialogRoute::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == screen() && event->type() == QEvent::LayoutRequest)
        placeBox();
    return Route::eventFilter(watched, event);
}

bool DialogRoute::focusNextPrevChild(bool next)
{
    // A dialog that is leaving lets the focus go.
    if (!isCurrent())
        return Route::focusNextPrevChild(next);
    QWidget *box = screen();
    if (!box)
        return true;
    QWidget *focus = QApplication::focusWidget();
    QWidget *start = (focus && box->isAncestorOf(focus)) ? focus : box;
    QWidget *w = start;
    do {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if ((w == box || box->isAncestorOf(w)) && takesTabFocus(w)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (w && w != start);
    return true;
}

void DialogRoute::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), scrimColor());
}

void DialogRoute::resizeEvent(QResizeEvent *event)
{
    Route::resizeEvent(event);
    placeBox();
}

void DialogRoute::placeBox()
{
    QWidget *box = screen();
    if (!box)
        return;
    const QRect available = rect().adjusted(horizontalInset, verticalInset, -horizontalInset, -verticalInset);
    QSize size = box->sizeHint().expandedTo(box->minimumSizeHint()).expandedTo(box->minimumSize());
    size = size.boundedTo(box->maximumSize()).boundedTo(available.size().expandedTo(QSize(0, 0)));
    if (box->hasHeightForWidth())
        size.setHeight(qMin(box->heightForWidth(size.width()), qMax(available.height(), 0)));
    QRect geometry(QPoint(0, 0), size);
    geometry.moveCenter(rect().center());
    box->setGeometry(geometry);
}

bool DialogRoute::isOnScrim(const QPointF &pos) const
{
    const QWidget *box = screen();
    return !box || !box->geometry().contains(pos.toPoint());
}
