#include "main.h"

#include "app_host.h"
#include "my_app.h"
#include "framework/app_theme.h"
#include "platform/firebase/firebase_app.h"
#include "platform/firebase/firebase_app_check.h"
#include "platform/keychain_secret_store.h"
#include "platform/preferences.h"
#include "services/api/networking.h"
#include "services/auth/identity_session.h"
#include "services/auth/token_store.h"

#include <QApplication>
#include <QLayout>

QCoro::Task<> appMain(AppHost &host, AppConfig config)
{
    config.validate();
    std::shared_ptr<SecretStore> secrets = host.registry().facility<SecretStore>();
    if (!secrets)
        secrets = std::make_shared<KeychainSecretStore>();

    // 1. The UI binding.
    AppTheme::apply(*qApp);
    // 2. and 3. The default Firebase app and its attestation.
    FirebaseApp &firebase = FirebaseApp::initializeApp(config, secrets);
    FirebaseAppCheck::activate(firebase);
    // 4. The preference store, kept for synchronous reads.
    setPrefs(std::make_unique<Preferences>(Preferences::defaultFilePath()));
    // 5.
    qInfo().noquote() << "Init Operating System: true";
    qInfo().noquote() << "INSIDE DESKTOP";
    // 6. The REST client stack; this also loads the stored session token.
    TokenStore::setInstance(std::make_unique<TokenStore>(secrets));
    firebase.auth().followServerSession(TokenStore::instance());
    std::shared_ptr<NetworkManager> manager = co_await getAuthNetworkManager(config._resolveApiBaseUrl());
    // 7. The app root.
    auto *root = new MyApp(std::move(manager), &host.registry(), &host);
    host.layout()->addWidget(root);
    root->show();
}
