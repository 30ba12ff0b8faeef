#include "drive/drive_fixture.h"

#include "platform/preferences.h"
#include "services/auth/firebase_rest_auth.h"
#include "services/auth/token_store.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

constexpr const char *bucketName = "test-bucket";

void writeLocal(const QString &path, const QByteArray &bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readLocal(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

std::string objectPattern(const std::string &path)
{
    std::string pattern = "/v0/b/test-bucket/o/";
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

DriveFixture::DriveFixture()
    : storage(bucketName)
    , credentials(QStringLiteral("tok"))
    , storageClient(std::make_unique<FirebaseStorageClient>(QUrl(storage.origin()), QString::fromLatin1(bucketName),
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
    TokenStore::setInstance(std::make_unique<TokenStore>(secrets));
    setPrefs(std::make_unique<Preferences>(config.filePath(QStringLiteral("preferences.json"))));
    prefs().setInt(QStringLiteral("doctorId"), doctorId);

    drive = std::make_unique<DriveProvider>(services());
}

DriveProvider::Services DriveFixture::services()
{
    DriveProvider::Services services;
    services.storage = storageClient.get();
    services.database = databaseClient.get();
    services.auth = identity.get();
    services.appSupportDir = appSupport.path();
    return services;
}

DriveFixture::~DriveFixture()
{
    drive.reset();
    setPrefs(nullptr);
}

void DriveFixture::useBackend(StorageBackend backend)
{
    drive->setBackend(backend);
    if (backend == StorageBackend::device)
        runTask(drive->initDeviceRoot(doctorId));
    // The refresh ends by setting the quota texts ("15" GB in all).
    ASSERT_TRUE(QTest::qWaitFor([this] { return drive->totalGbText() == QStringLiteral("15"); }));
}

QString DriveFixture::deviceRootPath() const
{
    return appSupport.filePath(QStringLiteral("vandro/42"));
}

QString DriveFixture::localPath(const QString &storagePath) const
{
    return deviceRootPath() + QLatin1Char('/') + storagePath;
}

void DriveFixture::put(StorageBackend backend, const QString &path, const QByteArray &bytes,
                       const std::string &contentType, const FakeStorageServer::Metadata &metadata)
{
    if (backend == StorageBackend::cloud)
        storage.putObject(path.toStdString(), bytes.toStdString(), contentType, metadata);
    else
        writeLocal(localPath(path), bytes);
}

Documents DriveFixture::documents(StorageBackend backend, const QString &prefix) const
{
    Documents found;
    if (backend == StorageBackend::cloud) {
        for (const auto &[path, object] : storage.tree()) {
            const QString name = QString::fromStdString(path);
            if (name.startsWith(prefix))
                found[name] = {QByteArray::fromStdString(object.bytes), object.contentType, object.metadata};
        }
        return found;
    }
    QDirIterator files(deviceRootPath(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString name = QDir(deviceRootPath()).relativeFilePath(file);
        if (name.startsWith(prefix))
            found[name] = {readLocal(file), std::string(), {}};
    }
    return found;
}

QStringList DriveFixture::localEntries() const
{
    QStringList entries;
    QDirIterator all(appSupport.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                     QDirIterator::Subdirectories);
    while (all.hasNext())
        entries.append(all.next());
    entries.sort();
    return entries;
}

void DriveFixture::putRecordTree(StorageBackend backend, const QString &folder, Size size)
{
    put(backend, folder + QStringLiteral("/.keep"), QByteArray(), "application/octet-stream",
        {{"patient_name", "Anna-7"}, {"disease", "Asthma"}, {"updated_at", "2024-03-05T14:07:09.120"}});
    put(backend, folder + QStringLiteral("/data.csv"), "name,age\nAnna,41\n");
    put(backend, folder + QStringLiteral("/images/img_1709644029120.jpg"), QByteArray("\xff\xd8\xff\xe0jpeg", 8),
        "image/jpeg", {{"uploadedAt", "2024-03-05T14:07:09.120"}});
    put(backend, folder + QStringLiteral("/Scans/.keep"), QByteArray(1, '\0'), "text/plain",
        {{"folderColor", "#4986e7"}, {"modifiedTime", "2024-03-05T00:00:00.000"}});
    put(backend, folder + QStringLiteral("/Scans/report.pdf"), "%PDF-1.4 report", "application/pdf",
        {{"originalName", "report.pdf"}, {"uploadedAt", "2024-03-05T14:07:09.120456"}});
    if (size == Size::withLargeScan)
        put(backend, folder + QStringLiteral("/Scans/scan.tiff"), QByteArray(10 * 1024 * 1024 + 1, 'x'), "image/tiff",
            {{"originalName", "scan.tiff"}});
    if (backend == StorageBackend::device) {
        put(backend, folder + QStringLiteral("/.meta.json"), R"({"patient_name":"Anna-7","disease":"Asthma"})");
        put(backend, folder + QStringLiteral("/Scans/.meta.json"), R"({"folderColor":"#4986e7"})");
    }
}
