/*
 * Builds one doctor's DriveProvider over fake storage and database servers, temporary folders and
 * temporary preferences, then tears it all down in an order that leaves no client connection open
 * when a server stops. A test picks a backend with useBackend, which waits for the quota refresh,
 * and seeds documents with put. On the cloud backend put sends a document to the fake storage
 * server; on the device backend it writes a file under the device root. objectPattern builds the
 * path regex that a fake-server fault matches.
 */
#include "support/drive_services.h"

#include "platform/preferences.h"
#include "services/auth/firebase_rest_auth.h"
#include "services/auth/token_store.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

std::string backendName(const ::testing::TestParamInfo<StorageBackend> &info)
{
    return info.param == StorageBackend::cloud ? "cloud" : "device";
}

// Members are initialised in declaration order, so the clients are built after the servers and
// credentials they take, and the servers are started in the body before anything can send them a
// request.
DriveServices::DriveServices(qint64 doctorId)
    : doctorId(doctorId)
    , storage(bucket)
    , credentials(QStringLiteral("tok"))
    , storageClient(std::make_unique<FirebaseStorageClient>(QUrl(storage.origin()), QString::fromLatin1(bucket),
                                                            &credentials))
    , databaseClient(std::make_unique<FirebaseDatabaseClient>(QUrl(database.origin()), &credentials))
    , secrets(std::make_shared<MemorySecretStore>())
{
    storage.start();
    database.start();
    // Never reached: signing out needs no identity service.
    auto auth = std::make_shared<FirebaseRestAuth>(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("http://127.0.0.1:9"),
                                                   QStringLiteral("key"));
    identity = std::make_unique<IdentitySession>(auth, secrets);
    // The token store is process-wide; pointing it at this object's in-memory secrets makes it
    // share one store with the identity session.
    TokenStore::setInstance(std::make_unique<TokenStore>(secrets));
    // The provider is created last, once every pointer that services() hands it is set.
    usePreferencesAt(config.filePath(QStringLiteral("preferences.json")));
    drive = std::make_unique<DriveProvider>(services());
}

DriveServices::~DriveServices()
{
    // The provider goes before the clients it points at, and the clients go before
    // closeConnections runs their deferred deletions. The servers are declared before the clients,
    // so they are destroyed after this body, when no connection to them is left.
    drive.reset();
    storageClient.reset();
    databaseClient.reset();
    closeConnections();
    // The global token store gets a fresh empty secret store instead of keeping this object's, and
    // preferences are cleared, so the next test inherits neither.
    TokenStore::setInstance(std::make_unique<TokenStore>(std::make_shared<MemorySecretStore>()));
    setPrefs(nullptr);
}

void DriveServices::closeConnections()
{
    // Objects freed with deleteLater go only when posted DeferredDelete events are delivered;
    // sending them here runs those deletions now, and processEvents then handles whatever they
    // post.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

DriveProvider::Services DriveServices::services()
{
    DriveProvider::Services services;
    services.storage = storageClient.get();
    services.database = databaseClient.get();
    services.auth = identity.get();
    services.appSupportDir = appSupport.path();
    services.cacheDir = cache.path();
    return services;
}

void DriveServices::usePreferencesAt(const QString &filePath)
{
    setPrefs(std::make_unique<Preferences>(filePath));
    prefs().setInt(QStringLiteral("doctorId"), doctorId);
}

void DriveServices::useBackend(StorageBackend backend)
{
    drive->setBackend(backend);
    // runTask drives the device root's setup to completion before the quota wait starts.
    if (backend == StorageBackend::device)
        runTask(drive->initDeviceRoot(doctorId));
    // The refresh ends by setting the quota texts ("15" GB in all).
    ASSERT_TRUE(QTest::qWaitFor([this] { return drive->totalGbText() == QStringLiteral("15"); }, 10000));
}

void DriveServices::put(StorageBackend backend, const QString &path, const QByteArray &bytes,
                        const std::string &contentType, const FakeStorageServer::Metadata &metadata)
{
    // Only the cloud path keeps the content type and metadata; a device document is a plain file
    // at localPath.
    if (backend == StorageBackend::cloud)
        storage.putObject(path.toStdString(), bytes.toStdString(), contentType, metadata);
    else
        writeFile(localPath(path), bytes);
}

void DriveServices::writeFile(const QString &path, const QByteArray &bytes)
{
    // An ASSERT in a void function returns from it on failure. A folder that cannot be made
    // therefore stops before the open, and a short write fails the test.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QString DriveServices::deviceRootPath() const
{
    return appSupport.filePath(QStringLiteral("vandro/") + QString::number(doctorId));
}

QStringList DriveServices::cacheEntries() const
{
    QStringList entries;
    // Hidden and system entries are included and Subdirectories recurses, so files and folders at
    // any depth are listed, each relative to the cache root, e.g. "a/b.bin".
    QDirIterator all(cache.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                     QDirIterator::Subdirectories);
    while (all.hasNext())
        entries.append(QDir(cache.path()).relativeFilePath(all.next()));
    return entries;
}

QString DriveServices::localPath(const QString &storagePath) const
{
    return deviceRootPath() + QLatin1Char('/') + storagePath;
}

std::string DriveServices::objectPattern(const std::string &path)
{
    // Each '/' becomes "(/|%2F)" and each regex metacharacter is escaped, e.g. "42/a.b" gives
    // "/v0/b/test-bucket/o/42(/|%2F)a\.b".
    std::string pattern = std::string("/v0/b/") + bucket + "/o/";
    for (const char c : path) {
        if (c == '/')
            pattern += "(/|%2F)";
        else if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            pattern += std::string("\\") + c;
        else
            pattern += c;
    }
    return pattern;
}
