#include "support/home_services.h"

#include "platform/preferences.h"
#include "services/api/networking.h"
#include "services/auth/firebase_rest_auth.h"
#include "services/auth/token_store.h"
#include "support/run_task.h"

#include <QCoreApplication>

namespace {
constexpr const char *bucketName = "test-bucket";
} // namespace

HomeServices::HomeServices()
    : storage(bucketName)
    , credentials(QStringLiteral("tok"))
    , storageClient(std::make_unique<FirebaseStorageClient>(QUrl(storage.origin()), QString::fromLatin1(bucketName),
                                                            &credentials))
    , databaseClient(std::make_unique<FirebaseDatabaseClient>(QUrl(database.origin()), &credentials))
    , secrets(std::make_shared<MemorySecretStore>())
{
    rest.start();
    storage.start();
    database.start();
    doctorId = rest.addDoctor("doctor@example.org", "secret-pass", "Dr. Test");
    // Never reached: signing out needs no identity service.
    auto auth = std::make_shared<FirebaseRestAuth>(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("http://127.0.0.1:9"),
                                                   QStringLiteral("key"));
    identity = std::make_unique<IdentitySession>(auth, secrets);
    TokenStore::setInstance(std::make_unique<TokenStore>(secrets));
    sessionToken = QString::fromStdString(rest.issueToken(doctorId));
    runTask(TokenStore::instance().setToken(sessionToken));
    usePreferencesAt(config.filePath(QStringLiteral("preferences.json")));

    DriveProvider::Services services;
    services.storage = storageClient.get();
    services.database = databaseClient.get();
    services.auth = identity.get();
    services.appSupportDir = appSupport.path();
    drive = std::make_unique<DriveProvider>(services);
    DriveProvider *sharedDrive = drive.get();
    scope.provideUnowned<DriveProvider>([sharedDrive] { return sharedDrive; });

    resetNetworking();
    repository = std::make_unique<NetworkRepository>(runTask(getAuthNetworkManager(rest.origin() + QLatin1Char('/'))));
    NetworkRepository *sharedRepository = repository.get();
    scope.provideUnowned<NetworkRepository>([sharedRepository] { return sharedRepository; });
}

HomeServices::~HomeServices()
{
    drive.reset();
    repository.reset();
    resetNetworking();
    storageClient.reset();
    databaseClient.reset();
    // The clients' connections close in deferred deletions; the fake servers
    // stop only once no connection is left open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    TokenStore::setInstance(std::make_unique<TokenStore>(std::make_shared<MemorySecretStore>()));
    setPrefs(nullptr);
}

void HomeServices::usePreferencesAt(const QString &filePath)
{
    setPrefs(std::make_unique<Preferences>(filePath));
    prefs().setInt(QStringLiteral("doctorId"), doctorId);
    prefs().setBool(QStringLiteral("logged_in"), true);
    prefs().setString(QStringLiteral("userName"), QStringLiteral("Dr. Test"));
}

qint64 HomeServices::addRecord(const Json &fields)
{
    return rest.addRecord(doctorId, fields);
}

int HomeServices::restCalls(const std::string &call) const
{
    int count = 0;
    for (const RecordedRequest &request : rest.requests()) {
        if (request.path.size() >= call.size() && request.path.compare(request.path.size() - call.size(), call.size(), call) == 0)
            ++count;
    }
    return count;
}
