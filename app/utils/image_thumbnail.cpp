/*
 * Turns a picture file into JPEG bytes of a square thumbnail. A JPEG with no end marker after its
 * first scan is refused before decoding; anything else is read at a reduced size, stretched to
 * thumbnailSide square, flattened onto white and encoded in memory. Each step gives nothing on
 * failure, so bytes come out only when every step succeeds.
 */
#include "utils/image_thumbnail.h"

#include "utils/scaled_image_reader.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace imageThumbnail {

namespace {

int blend(int topLeft, int topRight, int bottomLeft, int bottomRight, double fx, double fy)
{
    // Interpolates along x on both rows, then along y between them; e.g. corners 0, 100, 0, 100
    // with fx 0.25 give 25 whatever fy is.
    const double top = topLeft + (topRight - topLeft) * fx;
    const double bottom = bottomLeft + (bottomRight - bottomLeft) * fx;
    return std::clamp(static_cast<int>(std::lround(top + (bottom - top) * fy)), 0, 255);
}

QImage resized(const QImage &picture, QSize target)
{
    if (picture.size() == target)
        return picture;
    // Palette pictures keep their colours: nearest neighbour.
    if (picture.format() == QImage::Format_Indexed8 || picture.format() == QImage::Format_Mono
        || picture.format() == QImage::Format_MonoLSB)
        return picture.scaled(target, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return bilinearScaled(picture, target);
}

// JPEG has no alpha: transparent parts sit on white.
QImage opaque(const QImage &picture)
{
    // Without alpha only the format changes; with alpha the picture is painted over a white
    // canvas, so its transparent pixels blend with white.
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB32);
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    painter.end();
    return flat;
}

// Where the first scan's data begins in a JPEG file: after the segments
// that precede it, each skipped by its length (an embedded preview inside
// them carries markers of its own). -1 when there is none.
qint64 firstScanData(QFile &file)
{
    if (file.read(2) != QByteArrayLiteral("\xFF\xD8"))
        return -1;
    for (;;) {
        char byte = 0;
        // Each segment starts with 0xFF; any further 0xFF fill bytes are skipped until the marker
        // byte itself.
        if (!file.getChar(&byte) || static_cast<uchar>(byte) != 0xFF)
            return -1;
        do {
            if (!file.getChar(&byte))
                return -1;
        } while (static_cast<uchar>(byte) == 0xFF);
        const uchar marker = static_cast<uchar>(byte);
        // These markers stand alone with no length, so the walk moves straight to the next marker.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // no length follows
        if (marker == 0xD9)
            return -1;
        const QByteArray length = file.read(2);
        if (length.size() != 2)
            return -1;
        // The big-endian length counts its own two bytes: bytes 00 10 give 16, so 14 more bytes
        // are skipped.
        const qint64 size = (static_cast<uchar>(length[0]) << 8) | static_cast<uchar>(length[1]);
        // A length below 2 is malformed, and a position past the file's end means the segment is
        // cut off.
        if (size < 2 || !file.seek(file.pos() + size - 2) || file.pos() > file.size())
            return -1;
        if (marker == 0xDA)
            return file.pos();
    }
}

// A JPEG cut short still decodes, its missing part grey; it counts as
// damaged. Complete means the end marker follows the first scan (the image
// data never holds one). Other formats are left to their readers.
bool isCutJpeg(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.peek(2) != QByteArrayLiteral("\xFF\xD8"))
        return false;
    const qint64 scan = firstScanData(file);
    if (scan < 0)
        return true;
    const QByteArray end = QByteArrayLiteral("\xFF\xD9");
    // The end marker is nearly always in the last bytes: look there first.
    constexpr qint64 tail = 64 * 1024;
    // Never starts before the scan data, so a marker in the headers cannot count; e.g. a 1 MiB
    // file searches its last 64 KiB first.
    const qint64 tailStart = qMax(scan, file.size() - tail);
    if (file.seek(tailStart) && file.read(tail).contains(end))
        return false;
    constexpr qint64 chunk = 1024 * 1024;
    if (!file.seek(scan))
        return true;
    char previous = 0;
    while (!file.atEnd()) {
        const QByteArray bytes = file.read(chunk);
        if (bytes.isEmpty())
            break;
        // The previous chunk's last byte is kept, so an end marker split across two chunks is
        // still found.
        if ((static_cast<uchar>(previous) == 0xFF && static_cast<uchar>(bytes[0]) == 0xD9) || bytes.contains(end))
            return false;
        previous = bytes.back();
    }
    return true;
}

} // namespace

QImage bilinearScaled(const QImage &source, QSize target)
{
    // Unpremultiplied ARGB32 gives one QRgb per pixel, so each channel blends on its own.
    const QImage src = source.convertToFormat(QImage::Format_ARGB32);
    QImage out(target, QImage::Format_ARGB32);
    if (src.isNull() || out.isNull())
        return {};
    const int sw = src.width();
    const int sh = src.height();
    // Example: scaling a width of 300 to 120 gives stepX 2.5, so x = 3 samples sx 7.5 and blends
    // columns 7 and 8 half each.
    const double stepX = static_cast<double>(sw) / target.width();
    const double stepY = static_cast<double>(sh) / target.height();
    for (int y = 0; y < target.height(); ++y) {
        // Clamped to the last row or column, so the final samples never read outside the image;
        // there both neighbours are the same pixel.
        const double sy = std::min(y * stepY, static_cast<double>(sh - 1));
        const int y0 = static_cast<int>(sy);
        const int y1 = std::min(y0 + 1, sh - 1);
        const double fy = sy - y0;
        const auto *row0 = reinterpret_cast<const QRgb *>(src.constScanLine(y0));
        const auto *row1 = reinterpret_cast<const QRgb *>(src.constScanLine(y1));
        auto *dest = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < target.width(); ++x) {
            const double sx = std::min(x * stepX, static_cast<double>(sw - 1));
            const int x0 = static_cast<int>(sx);
            const int x1 = std::min(x0 + 1, sw - 1);
            const double fx = sx - x0;
            const QRgb a = row0[x0], b = row0[x1], c = row1[x0], d = row1[x1];
            dest[x] = qRgba(blend(qRed(a), qRed(b), qRed(c), qRed(d), fx, fy),
                            blend(qGreen(a), qGreen(b), qGreen(c), qGreen(d), fx, fy),
                            blend(qBlue(a), qBlue(b), qBlue(c), qBlue(d), fx, fy),
                            blend(qAlpha(a), qAlpha(b), qAlpha(c), qAlpha(d), fx, fy));
        }
    }
    return out;
}

std::optional<QByteArray> makeThumbnail(const QString &path)
{
    // A quick scan of the file comes first, so a cut JPEG is rejected without being decoded.
    if (isCutJpeg(path))
        return std::nullopt;
    const QImage picture = readScaledImage(path, thumbnailSide);
    if (picture.isNull())
        return std::nullopt;
    const QImage thumbnail = opaque(resized(picture, QSize(thumbnailSide, thumbnailSide)));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(jpegQuality);
    if (!writer.write(thumbnail))
        return std::nullopt;
    return bytes;
}

} // namespace imageThumbnail
