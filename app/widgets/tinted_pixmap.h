#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// `icon` at `size` logical pixels, every painted pixel in `color`.
QPixmap tintedPixmap(const QIcon &icon, const QColor &color, int size, qreal devicePixelRatio);
// The same for the icon file at `iconPath`, read and drawn once per colour,
// size and ratio (what a paint event draws again and again).
QPixmap tintedPixmap(const QString &iconPath, const QColor &color, int size, qreal devicePixelRatio);
