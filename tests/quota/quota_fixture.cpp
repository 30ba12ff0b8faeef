/*
 * Helpers for the quota tests: make sparse files, take a snapshot of a local folder as a
 * LocalTree, and list the metadata requests that the fake storage recorded.
 */
#include "quota/quota_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <gtest/gtest.h>

void QuotaFixture::writeSparseFile(const QString &path, qint64 size)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Resizing a new file lengthens it without writing data. The parent folders are made first.
    ASSERT_TRUE(file.resize(size));
}

LocalTree QuotaFixture::localTree(const QString &directory)
{
    LocalTree tree;
    // Hidden and system entries are included. Without FollowSymlinks the iterator does not descend
    // through links.
    QDirIterator entries(directory, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const QFileInfo info = entries.fileInfo();
        QByteArray content;
        // The link check comes first, so a link to a folder is recorded as "<link>" and not as
        // "<dir>".
        if (info.isSymLink()) {
            content = "<link>";
        } else if (info.isDir()) {
            content = "<dir>";
        } else {
            QFile file(path);
            content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
        }
        // Keys are relative to directory, for example "42/Anna/f00".
        tree[QDir(directory).relativeFilePath(path)] = content;
    }
    return tree;
}

QStringList QuotaFixture::metadataRequests() const
{
    const std::string objects = std::string("/v0/b/") + bucket + "/o/";
    QStringList names;
    for (const RecordedRequest &request : storage.requests()) {
        // A request counts only if it is a GET under the object prefix with no alt parameter. The
        // object name after the prefix is percent-decoded, so encoded slashes come back as "/".
        if (request.method == "GET" && request.path.rfind(objects, 0) == 0 && !request.params.count("alt"))
            names.append(QUrl::fromPercentEncoding(QByteArray::fromStdString(request.path.substr(objects.size()))));
    }
    return names;
}
