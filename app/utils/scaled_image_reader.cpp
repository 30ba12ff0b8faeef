#include "utils/scaled_image_reader.h"

#include <QImageIOHandler>
#include <QImageReader>

namespace {

QImage readScaled(QImageReader &reader, int coverSide)
{
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        const QSize covering = stored.scaled(coverSide, coverSide, Qt::KeepAspectRatioByExpanding);
        if (covering.width() < stored.width())
            reader.setScaledSize(covering);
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
