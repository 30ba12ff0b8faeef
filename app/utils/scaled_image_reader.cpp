#include "utils/scaled_image_reader.h"

#include <QCoreApplication>
#include <QImageIOHandler>
#include <QImageReader>

namespace {

// Formats that cannot decode at a reduced size (PNG, TIFF, ...) decode whole.
// A scanner page at 600 dpi on A3 is 7016 x 9921, about 69.6 million pixels:
// pictures up to this many pixels decode, larger ones fail unread.
constexpr qint64 maxWholePixels = 72'000'000;
// Such a page at 16 bits per channel with alpha (8 bytes a pixel), in MiB.
// The reader's default of 128 MiB stops at about 33 million pixels of 4 bytes.
constexpr int decodeLimitMiB = int(maxWholePixels * 8 / (1024 * 1024)) + 1;

// The limit is the reader's one setting for the whole process; it is set on
// the main thread while the application starts, before any worker decodes.
void raiseDecodeLimit()
{
    QImageReader::setAllocationLimit(decodeLimitMiB);
}
Q_COREAPP_STARTUP_FUNCTION(raiseDecodeLimit)

QImage readScaled(QImageReader &reader, int coverSide)
{
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        const QSize covering = stored.scaled(coverSide, coverSide, Qt::KeepAspectRatioByExpanding);
        if (covering.width() < stored.width())
            reader.setScaledSize(covering);
    } else if (stored.isValid() && qint64(stored.width()) * stored.height() > maxWholePixels) {
        return QImage();
    }
    return reader.read();
}

} // namespace

QImage readScaledImage(const QString &path, int coverSide)
{
    QImageReader reader(path);
    return readScaled(reader, coverSide);
}

QImage readScaledImage(QIODevice *device, int coverSide)
{
    QImageReader reader(device);
    return readScaled(reader, coverSide);
}
