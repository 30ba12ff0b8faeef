/*
 * Paints a pill-shaped track and, over it, a fill whose width is the clamped fraction set by
 * setFill.
 */
#include "view/main/storage_bar.h"

#include "widgets/main_view_style.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

StorageBar::StorageBar(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StorageBar::setFill(qreal fill)
{
    m_fill = std::clamp(fill, 0.0, 1.0);
    update();
}

void StorageBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A radius of half the height makes the ends fully round, 4 pixels for the 8-pixel bar.
    const qreal r = height() / 2.0;
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), r, r);
    painter.fillPath(track, MainViewStyle::indigoTrack);
    // An empty bar shows only the track.
    if (m_fill <= 0)
        return;
    // Clipping to the track keeps the fill inside the track's rounded ends.
    painter.setClipPath(track);
    QPainterPath filled;
    filled.addRoundedRect(QRectF(0, 0, width() * m_fill, height()), r, r);
    painter.fillPath(filled, MainViewStyle::indigo);
}
