/*
 * Implements the fixture's reads of stored bytes and its count of cloud uploads. Each call picks
 * the cloud store or local files by the test's backend parameter.
 */
#include "sheet/sheet_fixture.h"

#include <QFile>

std::optional<QByteArray> SheetBackendTest::bytesAt(const QString &path) const
{
    if (onCloud()) {
        // A missing object and an unreadable local file both give nothing.
        const auto object = storage.object(path.toStdString());
        if (!object)
            return std::nullopt;
        return QByteArray::fromStdString(object->bytes);
    }
    QFile in(localPath(path));
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    return in.readAll();
}

size_t SheetBackendTest::uploadCount() const
{
    size_t count = 0;
    for (const RecordedRequest &request : storage.requests()) {
        // Only POSTs to exactly the bucket's object path count.
        if (request.method == "POST" && request.path == uploadPattern())
            ++count;
    }
    return count;
}

std::string SheetBackendTest::uploadPattern()
{
    return std::string("/v0/b/") + bucket + "/o";
}
