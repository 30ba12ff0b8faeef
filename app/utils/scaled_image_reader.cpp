#include "utils/scaled_image_reader.h"

#include <QImageIOHandler>
#include <QImageReader>

QImage readScaledImage(const QString &path, int coverSide)
{
    QImageReader reader(path);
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
