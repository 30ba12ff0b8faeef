#include "support/main_view_screen_catalog.h"

#include "controller/drive_provider.h"
#include "framework/app_scope.h"
#include "framework/navigator.h"
#include "framework/page_route.h"
#include "platform/firebase/firebase_credentials.h"
#include "platform/firebase/firebase_database_client.h"
#include "platform/firebase/firebase_storage_client.h"
#include "platform/preferences.h"
#include "services/auth/firebase_rest_auth.h"
#include "services/auth/identity_session.h"
#include "support/fake_realtime_database.h"
#include "support/fake_storage_server.h"
#include "support/memory_secret_store.h"
#include "view/home/desktop_main_view.h"
#include "view/home/mode_card.h"
#include "view/home/mode_switch.h"
#include "view/home/modern_header.h"
#include "view/home/modern_sidebar.h"
#include "view/home/sidebar_item.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr const char *bucket = "screens-bucket";

class NoCredentials : public FirebaseCredentials {
public:
    QCoro::Task<QString> idToken() override { co_return QString(); }
};

// What the main view looks up, kept until the application object goes.
class ScreenKit : public QObject {
public:
    ScreenKit()
        : QObject(QCoreApplication::instance())
        , storage(bucket)
        , storageClient(QUrl(storage.origin()), QString::fromLatin1(bucket), &credentials)
        , databaseClient(QUrl(database.origin()), &credentials)
        , secrets(std::make_shared<MemorySecretStore>())
    {
        storage.start();
        database.start();
        auto auth = std::make_shared<FirebaseRestAuth>(QStringLiteral("http://127.0.0.1:9"),
                                                       QStringLiteral("http://127.0.0.1:9"), QStringLiteral("key"));
        identity = std::make_unique<IdentitySession>(auth, secrets);
        setPrefs(std::make_unique<Preferences>());
        prefs().setInt(QStringLiteral("doctorId"), 42);
        DriveProvider::Services services;
        services.storage = &storageClient;
        services.database = &databaseClient;
        services.auth = identity.get();
        services.appSupportDir = appSupport.path();
        drive = std::make_unique<DriveProvider>(services);
        DriveProvider *shared = drive.get();
        scope.provideUnowned<DriveProvider>([shared] { return shared; });
    }

    FakeStorageServer storage;
    FakeRealtimeDatabase database;
    NoCredentials credentials;
    FirebaseStorageClient storageClient;
    FirebaseDatabaseClient databaseClient;
    std::shared_ptr<MemorySecretStore> secrets;
    std::unique_ptr<IdentitySession> identity;
    QTemporaryDir appSupport;
    std::unique_ptr<DriveProvider> drive;
    AppScope scope;
};

ScreenKit &kit()
{
    static ScreenKit *made = new ScreenKit;
    return *made;
}

QWidget *mainView(QWidget *)
{
    kit().drive->updatePage(1);
    auto *navigator = new Navigator;
    (void)navigator->push(new PageRoute(new DesktopMainView));
    return navigator;
}

DesktopMainView *viewIn(QWidget *screen)
{
    return screen->findChild<DesktopMainView *>();
}

} // namespace

QList<ScreenShot> mainViewScreens()
{
    QList<ScreenShot> shots;
    for (const int width : {1100, 1280, 1920})
        shots.append({QStringLiteral("main-view-%1").arg(width), QSize(width, 860), mainView});
    shots.append({QStringLiteral("main-view-collapsed-1440"), QSize(1440, 860), mainView, [](QWidget *screen) {
                      viewIn(screen)->sidebar()->toggleButton()->click();
                  }});
    shots.append({QStringLiteral("main-view-logout-dialog"), QSize(1280, 860), mainView, [](QWidget *screen) {
                      viewIn(screen)->sidebar()->item(QStringLiteral("Logout"))->click();
                  }});
    shots.append({QStringLiteral("main-view-offline-1280"), QSize(1280, 860), mainView, [](QWidget *screen) {
                      viewIn(screen)->header()->modeCard()->modeSwitch()->click();
                  }});
    return shots;
}
