/*
 * Paints placeholder rows. Each row's box, placed by the caller's boxOf inside a full-width item
 * one pitch high, is added to a single path, which is filled white and then shimmered with the
 * shared clock's phase. The widget subscribes to ShimmerClock only while shown, and repaints on
 * each tick while visible.
 */
#include "view/details/folder_shimmer_rows.h"

#include "widgets/shimmer.h"

#include <QPainter>
#include <QPainterPath>

FolderShimmerRows::FolderShimmerRows(Rows rows, QWidget *parent)
    : QWidget(parent)
    , m_rows(std::move(rows))
{
    connect(&ShimmerClock::shared(), &ShimmerClock::tick, this, [this] {
        if (isVisible())
            update();
    });
}

void FolderShimmerRows::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath bars;
    for (int row = 0; row < m_rows.count; ++row) {
        const QRectF box = m_rows.boxOf(QRect(0, row * m_rows.pitch, width(), m_rows.pitch));
        bars.addRoundedRect(box, m_rows.radius, m_rows.radius);
    }
    painter.fillPath(bars, Qt::white);
    shimmer::paint(painter, bars, QRectF(rect()), ShimmerClock::shared().phase());
}

void FolderShimmerRows::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ShimmerClock::shared().subscribe(this);
}

void FolderShimmerRows::hideEvent(QHideEvent *event)
{
    ShimmerClock::shared().unsubscribe(this);
    QWidget::hideEvent(event);
}
