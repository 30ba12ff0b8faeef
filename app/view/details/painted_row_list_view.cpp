/*
 * Turns mouse events on a list of delegate-painted rows into tap, checkbox-tap, part-tap and
 * long-press signals, and tells the subclass which row and part lie under the pointer. A press
 * records the part it hit and where it happened. Moving past the drag distance or a model reset
 * cancels that press, and the long-press timer consumes it. A release emits only if none of these
 * happened and it lands on the same row and part. Hover is recomputed on moves and scrolls and
 * cleared on leaving. Tooltips and shimmer repaints are routed through the same hit test.
 */
#include "view/details/painted_row_list_view.h"

#include "widgets/shimmer.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>

PaintedRowListView::PaintedRowListView(QAbstractItemModel *model, QWidget *parent)
    : QListView(parent)
{
    setModel(model);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // With per-pixel scrolling the single step is in pixels, so each step moves the list 24 px.
    verticalScrollBar()->setSingleStep(24);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));

    m_longPress.setSingleShot(true);
    m_longPress.setInterval(longPressMs);
    // Marking the press consumed makes the later release emit no tap, so a held row gives a long
    // press only.
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        m_pressConsumed = true;
        if (m_pressed.row >= 0)
            emit longPressed(m_pressed.row);
    });
    // After a reset, row numbers point at different records, so a press in progress must not
    // become a tap.
    connect(model, &QAbstractItemModel::modelReset, this, &PaintedRowListView::cancelPress);
}

QString PaintedRowListView::toolTipOf(int) const
{
    return QString();
}

// Off every row, or on a row but over no part, this returns the default Hit (row -1, noTarget), so
// callers only need to test row >= 0.
PaintedRowListView::Hit PaintedRowListView::hitAt(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return {};
    const int target = targetAt(visualRect(index), pos);
    if (target == noTarget)
        return {};
    return {index.row(), target};
}

void PaintedRowListView::hoverAt(const QPoint &pos)
{
    const Hit hit = hitAt(pos);
    hover(hit.row, hit.target);
    // The hand shows only over a part the subclass reports, not over blank row space.
    viewport()->setCursor(hit.row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void PaintedRowListView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = hitAt(event->position().toPoint());
    m_pressPos = event->position().toPoint();
    m_pressConsumed = false;
    // Only the row body starts the long-press timer; presses on the checkbox or a button can only
    // tap.
    if (m_pressed.target == rowTarget)
        m_longPress.start();
    event->accept();
}

void PaintedRowListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Two quick taps are two taps.
    mousePressEvent(event);
}

void PaintedRowListView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    hoverAt(pos);
    // The distance is Manhattan. With a drag distance of 10, a move of 6 right and 5 down (11)
    // cancels the press.
    if (m_pressed.row >= 0 && (pos - m_pressPos).manhattanLength() > QApplication::startDragDistance())
        cancelPress();
    event->accept();
}

void PaintedRowListView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_longPress.stop();
    // The press is copied and cleared before any signal goes out, so the next press starts clean
    // whatever the slots do.
    const Hit pressed = m_pressed;
    const bool consumed = m_pressConsumed;
    m_pressed = Hit();
    event->accept();
    const Hit released = hitAt(event->position().toPoint());
    // For example, a press on row 3's checkbox released over row 3's body differs in target, so
    // nothing is emitted.
    if (consumed || pressed.row < 0 || pressed.row != released.row || pressed.target != released.target)
        return;
    if (pressed.target == rowTarget)
        emit tapped(pressed.row);
    else if (pressed.target == checkboxTarget)
        emit checkboxTapped(pressed.row);
    else
        emit partTapped(pressed.row, pressed.target);
}

void PaintedRowListView::leaveEvent(QEvent *event)
{
    hover(-1, noTarget);
    QListView::leaveEvent(event);
}

bool PaintedRowListView::viewportEvent(QEvent *event)
{
    // The tooltip is chosen by part only. Returning true keeps QListView from showing its own
    // per-item tooltip.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = toolTipOf(hitAt(help->pos()).target);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    if (event->type() == QEvent::Leave)
        hover(-1, noTarget);
    return QListView::viewportEvent(event);
}

void PaintedRowListView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    // The row under a still pointer changes as the list moves.
    if (viewport()->underMouse())
        hoverAt(viewport()->mapFromGlobal(QCursor::pos()));
}

void PaintedRowListView::cancelPress()
{
    m_longPress.stop();
    m_pressed = Hit();
}

// The flag keeps subscribe and unsubscribe paired, so repeated calls with the same value change
// nothing.
void PaintedRowListView::runShimmerClock(bool running)
{
    if (running == m_shimmering)
        return;
    m_shimmering = running;
    ShimmerClock &clock = ShimmerClock::shared();
    if (running) {
        clock.subscribe(this);
        connect(&clock, &ShimmerClock::tick, viewport(), qOverload<>(&QWidget::update), Qt::UniqueConnection);
    } else {
        clock.unsubscribe(this);
        // A null slot removes every tick connection to the viewport, including the one made above.
        disconnect(&clock, &ShimmerClock::tick, viewport(), nullptr);
    }
}
