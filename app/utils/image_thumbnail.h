#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// The square previews of the local files page: the picture stretched to
// exactly `thumbnailSide` pixels a side and encoded as a baseline JPEG.
namespace imageThumbnail {

inline constexpr int thumbnailSide = 120;
inline constexpr int jpegQuality = 85;

// The worker's whole job: the path goes in, fresh JPEG bytes come out, or
// nothing for a file that is unreadable, not a picture, or damaged (a JPEG
// cut short included, which its decoder would fill with grey). Shares
// nothing with the caller, so it runs on any thread.
std::optional<QByteArray> makeThumbnail(const QString &path);

// Bilinear resampling without keeping the aspect: the target pixel (x, y)
// samples the source at (x * sw / tw, y * sh / th), clamped, and blends the
// four neighbours by the fractional parts, each channel (alpha included)
// on its own. The result is ARGB32 (not premultiplied).
QImage bilinearScaled(const QImage &source, QSize target);

} // namespace imageThumbnail
