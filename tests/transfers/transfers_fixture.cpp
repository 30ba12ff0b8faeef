#include "transfers/transfers_fixture.h"

#include "platform/file_dialogs.h"
#include "platform/file_opener.h"
#include "platform/preferences.h"
#include "services/auth/firebase_rest_auth.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

constexpr const char *bucketName = "test-bucket";

} // namespace

std::string backendName(const ::testing::TestParamInfo<StorageBackend> &info)
{
    return info.param == StorageBackend::cloud ? "cloud" : "device";
}

std::string objectPattern(const std::string &path)
{
    std::string pattern = std::string("/v0/b/") + bucketName + "/o/";
    for (const char c : path) {
        if (c == '/')
            pattern += "(/|%2F)";
        else if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            pattern += std::string("\\") + c;
        else
            pattern += c;
    }
    return pattern + "$";
}

TransfersFixture::TransfersFixture()
    : storage(bucketName)
    , credentials(QStringLiteral("tok"))
    , storageClient(std::make_unique<FirebaseStorageClient>(QUrl(storage.origin()), QString::fromLatin1(bucketName),
                                                            &credentials))
    , databaseClient(std::make_unique<FirebaseDatabaseClient>(QUrl(database.origin()), &credentials))
    , secrets(std::make_shared<MemorySecretStore>())
{
    storage.start();
    database.start();
    // Never reached: these tests do not sign out.
    auto auth = std::make_shared<FirebaseRestAuth>(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("http://127.0.0.1:9"),
                                                   QStringLiteral("key"));
    identity = std::make_unique<IdentitySession>(auth, secrets);
    setPrefs(std::make_unique<Preferences>(config.filePath(QStringLiteral("preferences.json"))));
    prefs().setInt(QStringLiteral("doctorId"), doctorId);

    FileDialogs *pickers = &dialogs;
    FileOpener *launcher = &opener;
    SnackBarSink *sink = &snackBars;
    scope.provideUnowned<FileDialogs>([pickers] { return pickers; });
    scope.provideUnowned<FileOpener>([launcher] { return launcher; });
    scope.provideUnowned<SnackBarSink>([sink] { return sink; });

    DriveProvider::Services services;
    services.storage = storageClient.get();
    services.database = databaseClient.get();
    services.auth = identity.get();
    services.appSupportDir = appSupport.path();
    drive = std::make_unique<DriveProvider>(services);
}

TransfersFixture::~TransfersFixture()
{
    drive.reset();
    setPrefs(nullptr);
}

void TransfersFixture::useBackend(StorageBackend backend)
{
    drive->setBackend(backend);
    if (backend == StorageBackend::device)
        runTask(drive->initDeviceRoot(doctorId));
    // The quota walk that choosing a backend starts ends before the test
    // begins, so it neither sends requests nor notifies during it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return drive->totalGbText() == QStringLiteral("15"); }, 10000));
}

QString TransfersFixture::localPath(const QString &storagePath) const
{
    return appSupport.filePath(QStringLiteral("vandro/42/") + storagePath);
}

void TransfersFixture::put(StorageBackend backend, const QString &path, const QByteArray &bytes,
                           const std::string &contentType, const FakeStorageServer::Metadata &metadata)
{
    if (backend == StorageBackend::cloud) {
        storage.putObject(path.toStdString(), bytes.toStdString(), contentType, metadata);
        return;
    }
    const QString file = localPath(path);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_EQ(out.write(bytes), bytes.size());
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
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << file.toStdString();
    return file;
}
