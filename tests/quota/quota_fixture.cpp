#include "quota/quota_fixture.h"

#include "platform/preferences.h"
#include "services/auth/firebase_rest_auth.h"
#include "support/memory_secret_store.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <gtest/gtest.h>

QuotaFixture::QuotaFixture()
    : storage(bucket)
    , credentials(QStringLiteral("tok"))
    , storageClient(QUrl(storage.origin()), QString::fromLatin1(bucket), &credentials)
    , databaseClient(QUrl(database.origin()), &credentials)
{
    storage.start();
    database.start();
    // Never contacted: nothing here signs in or out.
    auto auth = std::make_shared<FirebaseRestAuth>(QStringLiteral("http://127.0.0.1:9"),
                                                   QStringLiteral("http://127.0.0.1:9"), QStringLiteral("key"));
    identity = std::make_unique<IdentitySession>(auth, std::make_shared<MemorySecretStore>());
    setPrefs(std::make_unique<Preferences>(config.filePath(QStringLiteral("preferences.json"))));
    prefs().setInt(QStringLiteral("doctorId"), doctorId);

    DriveProvider::Services services;
    services.storage = &storageClient;
    services.database = &databaseClient;
    services.auth = identity.get();
    services.appSupportDir = appSupport.path();
    drive = std::make_unique<DriveProvider>(services);
}

QuotaFixture::~QuotaFixture()
{
    drive.reset();
    setPrefs(nullptr);
}

QString QuotaFixture::deviceRoot() const
{
    return appSupport.filePath(QStringLiteral("vandro/42"));
}

QString QuotaFixture::devicePath(const QString &path) const
{
    return deviceRoot() + QLatin1Char('/') + path;
}

void QuotaFixture::writeFile(const QString &path, const QByteArray &bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void QuotaFixture::writeSparseFile(const QString &path, qint64 size)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(size));
}

LocalTree QuotaFixture::localTree(const QString &directory)
{
    LocalTree tree;
    QDirIterator entries(directory, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const QFileInfo info = entries.fileInfo();
        QByteArray content;
        if (info.isSymLink()) {
            content = "<link>";
        } else if (info.isDir()) {
            content = "<dir>";
        } else {
            QFile file(path);
            content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
        }
        tree[QDir(directory).relativeFilePath(path)] = content;
    }
    return tree;
}

QStringList QuotaFixture::metadataRequests() const
{
    const std::string objects = std::string("/v0/b/") + bucket + "/o/";
    QStringList names;
    for (const RecordedRequest &request : storage.requests()) {
        if (request.method == "GET" && request.path.rfind(objects, 0) == 0 && !request.params.count("alt"))
            names.append(QUrl::fromPercentEncoding(QByteArray::fromStdString(request.path.substr(objects.size()))));
    }
    return names;
}
