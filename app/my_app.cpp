#include "my_app.h"

#include "controller/drive_provider.h"
#include "controller/upload_queue_manager.h"
#include "framework/navigator.h"
#include "framework/overlay_host.h"
#include "framework/page_route.h"
#include "framework/screen_factory.h"
#include "platform/file_dialogs.h"
#include "platform/file_opener.h"
#include "platform/firebase/firebase_app.h"
#include "platform/firebase/firebase_storage_client.h"
#include "platform/platform_registry.h"
#include "services/api/network_repository.h"
#include "services/audio/audio_processing_manager.h"
#include "services/auth/auth_session.h"
#include "controller/tasks/background_task_manager.h"
#include "view/main/desktop_main_view.h"
#include "view/init_screen/desktop_login.h"
#include "view/init_screen/splash.h"
#include "widgets/window_snack_bar_sink.h"

#include <QVBoxLayout>

MyApp::MyApp(std::shared_ptr<NetworkManager> manager, PlatformRegistry *registry, QWidget *parent)
    : QWidget(parent)
    , m_repository(std::make_unique<NetworkRepository>(std::move(manager)))
{
    setWindowTitle(QStringLiteral("Vandro"));
    registerSharedObjects(registry);
    registerScreens();

    m_navigator = new Navigator(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navigator);
    new OverlayHost(this);

    AuthSession::navigatorKey = m_navigator->sessionNavigator();
    m_navigator->push(new PageRoute(new Splash));
}

MyApp::~MyApp()
{
    // Screens go before the shared objects they use.
    delete m_navigator;
}

namespace {

// Hands out a facility of the registry; the factory keeps it alive for as
// long as the scope may hand it out.
template<class T>
void provideFacility(AppScope &scope, PlatformRegistry *registry)
{
    std::shared_ptr<T> facility = registry ? registry->facility<T>() : nullptr;
    if (facility)
        scope.provideUnowned<T>([facility] { return facility.get(); });
}

} // namespace

void MyApp::registerSharedObjects(PlatformRegistry *registry)
{
    // The repository is never released by the scope.
    NetworkRepository *repository = m_repository.get();
    m_scope.provideUnowned<NetworkRepository>([repository] { return repository; });
    provideFacility<FileDialogs>(m_scope, registry);
    provideFacility<FileOpener>(m_scope, registry);
    m_scope.provide<SnackBarSink>([] { return std::make_unique<WindowSnackBarSink>(); });
    m_scope.provide<DriveProvider>([] { return std::make_unique<DriveProvider>(); });
    // The cloud object store, for the patients' pictures.
    m_scope.provideUnowned<FirebaseStorageClient>([] { return &FirebaseApp::instance().storage(); });
    m_scope.provide<BackgroundTaskManager>([] { return std::make_unique<BackgroundTaskManager>(); });
    // Registered for the pages that may ask for them; nothing creates them.
    m_scope.provide<UploadQueueManager>([] { return std::make_unique<UploadQueueManager>(); });
    m_scope.provide<AudioProcessingManager>([] { return std::make_unique<AudioProcessingManager>(); });
}

void MyApp::registerScreens()
{
    ScreenFactory::setSignIn([] { return new DesktopLogin; });
    ScreenFactory::setMainView([] { return new DesktopMainView; });
}
