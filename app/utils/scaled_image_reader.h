#pragma once

#include <QImage>
#include <QString>

class QIODevice;

// Reads the picture in `path`, its format recognised from the content, turned
// upright by its EXIF orientation. Formats that can decode at a reduced size
// (JPEG) are decoded at the smallest size whose shorter side still covers
// `coverSide`, so a camera photo never decodes whole. Others decode whole up
// to a 600-dpi A3 scanner page (72 million pixels, up to 8 bytes each); a
// larger picture fails like any unreadable file: the result is null. Safe on
// any thread.
QImage readScaledImage(const QString &path, int coverSide);

// The same for a picture held in `device` (bytes fetched from the network).
QImage readScaledImage(QIODevice *device, int coverSide);
