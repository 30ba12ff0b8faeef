#include "view/details/folder_shimmer_rows.h"

#include "view/details/modern_folder_card.h"
#include "widgets/shimmer.h"

#include <QPainter>
#include <QPainterPath>

FolderShimmerRows::FolderShimmerRows(QWidget *parent)
    : QWidget(parent)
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
    const int pitch = ModernFolderCard::rowHeight + ModernFolderCard::rowGap;
    QPainterPath bars;
    for (int row = 0; row < rowCount; ++row) {
        const QRectF box = ModernFolderCard::geometry(QRect(0, row * pitch, width(), pitch)).box;
        bars.addRoundedRect(box, 16, 16);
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
