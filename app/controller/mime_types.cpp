#include "controller/mime_types.h"

#include <QMimeDatabase>

QString MimeTypes::forFileName(const QString &name)
{
    // By the name alone: the content of the file plays no part.
    const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName(name);
    return types.isEmpty() ? QString() : types.first().name();
}
