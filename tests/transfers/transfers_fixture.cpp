/*
 * Builds the shared transfers fixture: the constructor registers the fixture's own dialogs, opener
 * and snack-bar recorder in its app scope. The helpers read documents back from either backend,
 * filter recorded requests and write files outside the storage tree.
 */
#include "transfers/transfers_fixture.h"

#include "platform/file_dialogs.h"
#include "platform/file_opener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TransfersFixture::TransfersFixture()
{
    FileDialogs *pickers = &dialogs;
    FileOpener *launcher = &opener;
    SnackBarSink *sink = &snackBars;
    // provideUnowned hands out pointers to members; scope is declared last, so it is destroyed
    // before the fakes it points to.
    scope.provideUnowned<FileDialogs>([pickers] { return pickers; });
    scope.provideUnowned<FileOpener>([launcher] { return launcher; });
    scope.provideUnowned<SnackBarSink>([sink] { return sink; });
}

std::optional<QByteArray> TransfersFixture::bytesAt(StorageBackend backend, const QString &path) const
{
    if (backend == StorageBackend::cloud) {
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

std::vector<RecordedRequest> TransfersFixture::requestsOf(const FakeHttpServer &server, const std::string &method,
                                                          const std::string &prefix) const
{
    std::vector<RecordedRequest> matching;
    for (const RecordedRequest &request : server.requests()) {
        // rfind at position 0 is a starts-with test; the default prefix "/" matches every path
        // that begins with a slash.
        if (request.method == method && request.path.rfind(prefix, 0) == 0)
            matching.push_back(request);
    }
    return matching;
}

QString TransfersFixture::outsideFile(const QString &name, const QByteArray &bytes)
{
    const QString file = outside.filePath(name);
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    // A failed or short write records a failure without stopping the test, and the path is
    // returned either way.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << file.toStdString();
    return file;
}
