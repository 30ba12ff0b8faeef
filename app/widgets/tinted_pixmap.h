#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// `icon` at `size` logical pixels, every painted pixel in `color`.
QPixmap tintedPixmap(const QIcon &icon, const QColor &color, int size, qreal devicePixelRatio);
