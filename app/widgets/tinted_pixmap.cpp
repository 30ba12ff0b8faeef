/*
 * Draws an icon as a single-colour silhouette. The path overload caches the result in
 * QPixmapCache, keyed by path, colour, size and pixel ratio, and reuses it on later calls.
 */
#include "widgets/tinted_pixmap.h"

#include <QPainter>
#include <QPixmapCache>

QPixmap tintedPixmap(const QIcon &icon, const QColor &color, int size, qreal devicePixelRatio)
{
    QPixmap pixmap = icon.pixmap(QSize(size, size), devicePixelRatio);
    // A null pixmap is returned as is, with nothing painted.
    if (pixmap.isNull())
        return pixmap;
    QPainter painter(&pixmap);
    // SourceIn keeps each pixel's alpha and replaces its colour, so transparent areas stay clear
    // and antialiased edges stay soft.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRect(QPoint(0, 0), pixmap.size()), color);
    return pixmap;
}

QPixmap tintedPixmap(const QString &iconPath, const QColor &color, int size, qreal devicePixelRatio)
{
    const QString key = QStringLiteral("tinted %1 %2 %3 %4")
                            .arg(iconPath, color.name(QColor::HexArgb), QString::number(size), QString::number(devicePixelRatio));
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = tintedPixmap(QIcon(iconPath), color, size, devicePixelRatio);
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}
