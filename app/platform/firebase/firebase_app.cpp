/*
 * Builds the default Firebase app from the configuration and keeps it in one process-wide slot.
 * The constructor wires the services together: the signed-in identity uses the REST auth client,
 * and storage and database receive raw pointers to the identity and App Check objects.
 * initializeApp fills the slot, instance and isInitialized read it, and reset empties it.
 */
#include "platform/firebase/firebase_app.h"

#include "platform/firebase/firebase_app_check.h"
#include "platform/firebase/firebase_database_client.h"
#include "platform/firebase/firebase_storage_client.h"
#include "services/auth/firebase_rest_auth.h"
#include "services/auth/identity_session.h"
#include "utils/app_exception.h"

namespace {

FirebaseAppCheck::Options appCheckOptions(const AppConfig &config)
{
    FirebaseAppCheck::Options options;
    options.exchangeOrigin = QUrl(config.appCheckOrigin);
    options.projectId = config.firebase.projectId;
    options.appId = config.firebase.appId;
    options.apiKey = config.firebase.apiKey;
    options.debugToken = config.firebase.appCheckDebugToken;
    return options;
}

std::unique_ptr<FirebaseApp> &defaultApp()
{
    static std::unique_ptr<FirebaseApp> app;
    return app;
}

} // namespace

// Members are built in declaration order, so each pointer handed on already exists. Destruction
// runs in reverse, so storage and database go before the identity and App Check objects they point
// to.
FirebaseApp::FirebaseApp(const AppConfig &config, std::shared_ptr<SecretStore> secrets)
    : m_options(config.firebase)
    , m_restAuth(std::make_shared<FirebaseRestAuth>(config.identityOrigin, config.secureTokenOrigin,
                                                    config.firebase.apiKey))
    , m_auth(std::make_unique<IdentitySession>(m_restAuth, std::move(secrets)))
    , m_appCheck(std::make_unique<FirebaseAppCheck>(appCheckOptions(config)))
    , m_storage(std::make_unique<FirebaseStorageClient>(QUrl(config.storageOrigin), config.firebase.storageBucket,
                                                        m_auth.get(), m_appCheck.get()))
    , m_database(std::make_unique<FirebaseDatabaseClient>(QUrl(config.firebase.databaseUrl), m_auth.get(),
                                                          m_appCheck.get()))
{
}

FirebaseApp::~FirebaseApp() = default;

FirebaseApp &FirebaseApp::initializeApp(const AppConfig &config, std::shared_ptr<SecretStore> secrets)
{
    // The new app is built before the assignment destroys the old one, so both exist briefly.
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
