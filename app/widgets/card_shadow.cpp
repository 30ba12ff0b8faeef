#include "widgets/card_shadow.h"

#include <QCache>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>

#include <cmath>
#include <vector>

namespace {

// One horizontal then one vertical running-sum pass over the alpha channel.
void boxBlur(QImage &image, int radius)
{
    if (radius < 1)
        return;
    const int w = image.width();
    const int h = image.height();
    std::vector<int> line;
    auto pass = [&](bool horizontal) {
        const int length = horizontal ? w : h;
        const int lines = horizontal ? h : w;
        line.assign(length, 0);
        for (int l = 0; l < lines; ++l) {
            auto alphaAt = [&](int i) -> uchar & {
                uchar *row = image.scanLine(horizontal ? l : i);
                return row[(horizontal ? i : l) * 4 + 3];
            };
            for (int i = 0; i < length; ++i)
                line[i] = alphaAt(i);
            int sum = 0;
            const int window = 2 * radius + 1;
            for (int i = -radius; i <= radius; ++i)
                sum += (i >= 0 && i < length) ? line[i] : 0;
            for (int i = 0; i < length; ++i) {
                alphaAt(i) = uchar(sum / window);
                const int out = i - radius;
                const int in = i + radius + 1;
                sum += (in < length ? line[in] : 0) - (out >= 0 ? line[out] : 0);
            }
        }
    };
    pass(true);
    pass(false);
}

// The shadow of a box of side 2 * (radius + blur) + 1, black in the alpha
// channel only (premultiplication is applied when it is painted).
QPixmap shadowTile(int radius, int blur)
{
    const QString key = QStringLiteral("vandro-card-shadow-%1-%2").arg(radius).arg(blur);
    QPixmap tile;
    if (QPixmapCache::find(key, &tile))
        return tile;
    const int core = 2 * radius + 1;
    const int side = core + 4 * blur;
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(2 * blur, 2 * blur, core, core), radius, radius);
    }
    // Three box passes approximate a Gaussian of the given blur.
    const int passRadius = std::max(1, blur / 3);
    for (int i = 0; i < 3; ++i)
        boxBlur(image, passRadius);
    tile = QPixmap::fromImage(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    QPixmapCache::insert(key, tile);
    return tile;
}

// Stretches the tile's nine pieces over `target`.
void paintPieces(QPainter &painter, const QPixmap &tile, const QRectF &target, qreal edge)
{
    const qreal side = tile.width();
    const qreal mid = side - 2 * edge;
    const qreal xs[4] = {target.left(), target.left() + edge, target.right() - edge, target.right()};
    const qreal ys[4] = {target.top(), target.top() + edge, target.bottom() - edge, target.bottom()};
    const qreal sx[4] = {0, edge, edge + mid, side};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRectF to(QPointF(xs[col], ys[row]), QPointF(xs[col + 1], ys[row + 1]));
            const QRectF from(QPointF(sx[col], sx[row]), QPointF(sx[col + 1], sx[row + 1]));
            if (to.width() > 0 && to.height() > 0)
                painter.drawPixmap(to, tile, from);
        }
    }
}

// Whole shadows, each stretched once from its tile: the rows of a list share
// one size, and stretching the pieces costs milliseconds a card where a blit
// of the finished shadow costs a fraction of one. Kept as images, which
// outlive the application safely.
QCache<QString, QImage> &stretchedShadows()
{
    static QCache<QString, QImage> shadows(8 * 1024 * 1024);
    return shadows;
}

} // namespace

int CardShadow::reach(int blur, qreal offsetY)
{
    return 2 * blur + int(std::ceil(std::abs(offsetY)));
}

void CardShadow::paint(QPainter &painter, const QRectF &box, qreal radius, int blur, qreal opacity, qreal offsetY)
{
    if (opacity <= 0 || box.isEmpty())
        return;
    const int r = int(std::round(radius));
    const QPixmap tile = shadowTile(r, blur);
    const qreal edge = r + 2 * blur; // corner piece size in the tile
    const QRectF target = box.adjusted(-2 * blur, -2 * blur + offsetY, 2 * blur, 2 * blur + offsetY);
    painter.save();
    if (painter.transform().type() > QTransform::TxTranslate) {
        painter.setOpacity(painter.opacity() * opacity);
        paintPieces(painter, tile, target, edge);
        painter.restore();
        return;
    }
    // Painted at the same fraction of a pixel as the target, so the blit
    // lands exactly where the pieces would.
    const QPointF onDevice = painter.transform().map(target.topLeft());
    const QPointF fraction(onDevice.x() - std::floor(onDevice.x()), onDevice.y() - std::floor(onDevice.y()));
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QRectF local(fraction, target.size());
    const QString key = QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                            .arg(r)
                            .arg(blur)
                            .arg(opacity)
                            .arg(local.x())
                            .arg(local.y())
                            .arg(local.width())
                            .arg(local.height())
                            .arg(ratio)
                            .arg(int(painter.renderHints()));
    QCache<QString, QImage> &shadows = stretchedShadows();
    const QImage *shadow = shadows.object(key);
    if (!shadow) {
        const QSize size(int(std::ceil(local.right() * ratio)), int(std::ceil(local.bottom() * ratio)));
        auto *made = new QImage(size, QImage::Format_ARGB32_Premultiplied);
        made->setDevicePixelRatio(ratio);
        made->fill(Qt::transparent);
        {
            QPainter p(made);
            p.setRenderHints(painter.renderHints());
            p.setOpacity(opacity);
            paintPieces(p, tile, local, edge);
        }
        // A shadow larger than the whole cache is dropped by it: painted directly.
        if (!shadows.insert(key, made, std::max<qsizetype>(1, made->sizeInBytes()))) {
            painter.setOpacity(painter.opacity() * opacity);
            paintPieces(painter, tile, target, edge);
            painter.restore();
            return;
        }
        shadow = made;
    }
    painter.drawImage(target.topLeft() - fraction, *shadow);
    painter.restore();
}
