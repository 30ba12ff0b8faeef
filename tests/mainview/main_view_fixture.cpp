#include "mainview/main_view_fixture.h"

#include "framework/page_route.h"
#include "framework/route.h"
#include "platform/preferences.h"
#include "services/api/networking.h"
#include "services/auth/firebase_rest_auth.h"
#include "services/auth/token_store.h"
#include "support/run_task.h"

#include <QCoreApplication>

namespace {
constexpr const char *bucketName = "test-bucket";
} // namespace

MainViewServices::MainViewServices()
    : storage(bucketName)
    , credentials(QStringLiteral("tok"))
    , storageClient(std::make_unique<FirebaseStorageClient>(QUrl(storage.origin()), QString::fromLatin1(bucketName),
                                                            &credentials))
    , databaseClient(std::make_unique<FirebaseDatabaseClient>(QUrl(database.origin()), &credentials))
    , secrets(std::make_shared<MemorySecretStore>())
{
    storage.start();
    database.start();
    rest.start();
    // Never reached: signing out needs no identity service.
    auto auth = std::make_shared<FirebaseRestAuth>(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("http://127.0.0.1:9"),
                                                   QStringLiteral("key"));
    identity = std::make_unique<IdentitySession>(auth, secrets);
    TokenStore::setInstance(std::make_unique<TokenStore>(secrets));
    runTask(TokenStore::instance().setToken(sessionToken));
    usePreferencesAt(config.filePath(QStringLiteral("preferences.json")));

    DriveProvider::Services services;
    services.storage = storageClient.get();
    services.database = databaseClient.get();
    services.auth = identity.get();
    services.appSupportDir = appSupport.path();
    drive = std::make_unique<DriveProvider>(services);
    DriveProvider *shared = drive.get();
    scope.provideUnowned<DriveProvider>([shared] { return shared; });

    resetNetworking();
    repository = std::make_unique<NetworkRepository>(runTask(getAuthNetworkManager(rest.origin() + QLatin1Char('/'))));
    NetworkRepository *sharedRepository = repository.get();
    scope.provideUnowned<NetworkRepository>([sharedRepository] { return sharedRepository; });
}

MainViewServices::~MainViewServices()
{
    drive.reset();
    resetNetworking();
    TokenStore::setInstance(std::make_unique<TokenStore>(std::make_shared<MemorySecretStore>()));
    setPrefs(nullptr);
}

void MainViewServices::usePreferencesAt(const QString &filePath)
{
    setPrefs(std::make_unique<Preferences>(filePath));
    prefs().setInt(QStringLiteral("doctorId"), doctorId);
    prefs().setBool(QStringLiteral("logged_in"), true);
    prefs().setString(QStringLiteral("userName"), QStringLiteral("Dr. Test"));
}

DesktopMainView *MainViewTest::showMainView(int width)
{
    resizeWindow(width);
    auto *view = new DesktopMainView;
    (void)window.navigator->push(new PageRoute(view));
    QCoreApplication::processEvents();
    return view;
}

void MainViewTest::resizeWindow(int width)
{
    window.window.resize(width, window.window.height());
    QCoreApplication::processEvents();
}

QWidget *MainViewTest::topScreen() const
{
    Route *top = window.navigator->topRoute();
    return top ? top->screen() : nullptr;
}
