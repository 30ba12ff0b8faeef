#pragma once

#include "platform/app_config.h"

#include <memory>

class FirebaseAppCheck;
class FirebaseDatabaseClient;
class FirebaseRestAuth;
class FirebaseStorageClient;
class IdentitySession;
class SecretStore;

// The default Firebase app: its options and the services the system reaches
// through it — authentication (the identity service and the signed-in
// identity), attestation, the cloud object store of its bucket and its
// database.
class FirebaseApp {
public:
    FirebaseApp(const AppConfig &config, std::shared_ptr<SecretStore> secrets);
    ~FirebaseApp();
    FirebaseApp(const FirebaseApp &) = delete;
    FirebaseApp &operator=(const FirebaseApp &) = delete;

    // Makes the default app; a second call replaces it (tests).
    static FirebaseApp &initializeApp(const AppConfig &config, std::shared_ptr<SecretStore> secrets);
    // The default app; throws AppException before initializeApp.
    static FirebaseApp &instance();
    static bool isInitialized();
    // Drops the default app (tests).
    static void reset();

    const AppConfig::FirebaseOptions &options() const { return m_options; }
    FirebaseRestAuth &restAuth() { return *m_restAuth; }
    IdentitySession &auth() { return *m_auth; }
    FirebaseAppCheck &appCheck() { return *m_appCheck; }
    FirebaseStorageClient &storage() { return *m_storage; }
    FirebaseDatabaseClient &database() { return *m_database; }

private:
    AppConfig::FirebaseOptions m_options;
    std::shared_ptr<FirebaseRestAuth> m_restAuth;
    std::unique_ptr<IdentitySession> m_auth;
    std::unique_ptr<FirebaseAppCheck> m_appCheck;
    std::unique_ptr<FirebaseStorageClient> m_storage;
    std::unique_ptr<FirebaseDatabaseClient> m_database;
};
