#include "platform/firebase/firebase_app.h"

#include "platform/firebase/firebase_database_client.h"
#include "platform/firebase/firebase_storage_client.h"
#include "services/auth/firebase_rest_auth.h"
#include "services/auth/identity_session.h"
#include "utils/app_exception.h"

namespace {

std::unique_ptr<FirebaseApp> &defaultApp()
{
    static std::unique_ptr<FirebaseApp> app;
    return app;
}

} // namespace

FirebaseApp::FirebaseApp(const AppConfig &config, std::shared_ptr<SecretStore> secrets)
    : m_options(config.firebase)
    , m_restAuth(std::make_shared<FirebaseRestAuth>(config.identityOrigin, config.secureTokenOrigin,
                                                    config.firebase.apiKey))
    , m_auth(std::make_unique<IdentitySession>(m_restAuth, std::move(secrets)))
    , m_storage(std::make_unique<FirebaseStorageClient>(QUrl(config.storageOrigin), config.firebase.storageBucket,
                                                        m_auth.get()))
    , m_database(std::make_unique<FirebaseDatabaseClient>(QUrl(config.firebase.databaseUrl), m_auth.get()))
{
}

FirebaseApp::~FirebaseApp() = default;

FirebaseApp &FirebaseApp::initializeApp(const AppConfig &config, std::shared_ptr<SecretStore> secrets)
{
    defaultApp() = std::make_unique<FirebaseApp>(config, std::move(secrets));
    return *defaultApp();
}

FirebaseApp &FirebaseApp::instance()
{
    if (!defaultApp())
        throw AppException(QStringLiteral("Firebase is not initialised"));
    return *defaultApp();
}

bool FirebaseApp::isInitialized()
{
    return defaultApp() != nullptr;
}

void FirebaseApp::reset()
{
    defaultApp().reset();
}
