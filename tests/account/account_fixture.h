/*
 * Gives each account-screen test a fresh shown window wired to the local stack, and puts the
 * process-wide singletons back afterwards. SetUp's order matters: the temporary folder must exist
 * before preferences are placed in it, and the stack must run before its origins and API key are
 * read for Firebase and the repository. The token store and Firebase share one in-memory secret
 * store, so tests can read what was saved. TearDown pops every page and waits until no 401 is
 * being handled before the globals are replaced. The helpers drive fields with simulated keys and
 * count requests the fake servers recorded.
 */
#pragma once

#include "framework/app_scope.h"
#include "framework/page_route.h"
#include "framework/screen_factory.h"
#include "platform/app_config.h"
#include "platform/firebase/firebase_app.h"
#include "platform/preferences.h"
#include "services/api/network_repository.h"
#include "services/api/networking.h"
#include "services/auth/auth_session.h"
#include "services/auth/token_store.h"
#include "support/local_stack.h"
#include "support/memory_secret_store.h"
#include "support/qstring_printer.h"
#include "support/run_task.h"
#include "support/test_window.h"
#include "view/init_screen/account_text_field.h"
#include "view/init_screen/desktop_login.h"

#include <QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

// The account screens in a shown window, against the local stack: the fake
// identity service and REST server, a token store over an in-memory secure
// store, preferences in a temporary folder, and a marker for the main view.
class AccountFixture : public ::testing::Test {
protected:
    // Object name given to the placeholder main view; showsMainView compares the top screen's name
    // with it.
    static inline const QString mainViewName = QStringLiteral("mainViewMarker");

    void SetUp() override
    {
        // A fatal failure here ends SetUp, so the test body does not run with preferences pointing
        // into a folder that does not exist.
        ASSERT_TRUE(folder.isValid());
        stack.start();
        secrets = std::make_shared<MemorySecretStore>();
        // The fixture keeps its own handle on this store so tests can inspect the values the token
        // store writes.
        TokenStore::setInstance(std::make_unique<TokenStore>(secrets));
        setPrefs(std::make_unique<Preferences>(folder.filePath(QStringLiteral("config/preferences.json"))));
        // The key comes from the fake identity service; SignInTest calls startFirebase again with
        // an empty key to test the unconfigured case.
        startFirebase(QString::fromStdString(stack.identity.apiKey()));

        // Called again in TearDown, so networking is reset at both the start and the end of each
        // test.
        resetNetworking();
        // runTask gives the task's result here. The REST origin gets a trailing slash before it
        // becomes the manager's base.
        repository = std::make_unique<NetworkRepository>(
            runTask(getAuthNetworkManager(stack.rest.origin() + QLatin1Char('/'))));
        NetworkRepository *shared = repository.get();
        // The scope gets a non-owning provider; the fixture's unique_ptr keeps ownership, so the
        // repository lives as long as the fixture.
        scope.provideUnowned<NetworkRepository>([shared] { return shared; });

        // A labelled QLabel stands in for the main view so tests can recognise it by object name.
        ScreenFactory::setMainView([] {
            auto *marker = new QLabel(QStringLiteral("main view"));
            marker->setObjectName(mainViewName);
            return marker;
        });
        ScreenFactory::setSignIn([] { return new DesktopLogin; });
        // Lets the session push its sign-in screen onto this window's navigator; cleared again in
        // TearDown.
        AuthSession::navigatorKey = window.navigator->sessionNavigator();
    }

    void TearDown() override
    {
        // Let a sign-in screen shown after a 401 go, so the session is idle.
        while (window.navigator->depth() > 0)
            window.navigator->pop();
        // Waits up to 5 seconds so a 401 still being handled does not run into the next test.
        EXPECT_TRUE(QTest::qWaitFor([] { return !AuthSession::isHandlingUnauthorized(); }, 5000));
        AuthSession::navigatorKey.clear();
        FirebaseApp::reset();
        resetNetworking();
        // A token store over a fresh, empty secret store replaces this test's store, so the next
        // test starts with no saved token.
        TokenStore::setInstance(std::make_unique<TokenStore>(std::make_shared<MemorySecretStore>()));
        setPrefs(nullptr);
    }

    // The default Firebase app over the fake identity service with `apiKey`.
    void startFirebase(const QString &apiKey)
    {
        AppConfig config;
        config.identityOrigin = stack.identity.origin();
        config.secureTokenOrigin = stack.identity.origin();
        config.storageOrigin = stack.storage.origin();
        config.firebase.apiKey = apiKey;
        config.firebase.databaseUrl = stack.database.origin();
        // A fixed bucket name; only the origins depend on the running stack.
        config.firebase.storageBucket = QStringLiteral("vandro-local.appspot.com");
        FirebaseApp::initializeApp(config, secrets);
    }

    // Shows `screen` as the only page of the window.
    template <typename Screen>
    Screen *show(Screen *screen)
    {
        (void)window.navigator->push(new PageRoute(screen));
        // Lets the pushed page be shown and laid out before the caller inspects it.
        QCoreApplication::processEvents();
        return screen;
    }

    static void type(AccountTextField *field, const QString &text)
    {
        // Focus first, then clear, so the typed keys replace any earlier text instead of being
        // appended, and they go through the line edit's normal key handling.
        field->lineEdit()->setFocus();
        field->lineEdit()->clear();
        QTest::keyClicks(field->lineEdit(), text);
    }

    static void pressEnter(AccountTextField *field) { QTest::keyClick(field->lineEdit(), Qt::Key_Return); }

    QWidget *topScreen() const
    {
        // Null when the navigator holds no route, as after the last page is popped.
        Route *top = window.navigator->topRoute();
        return top ? top->screen() : nullptr;
    }

    bool showsMainView() const
    {
        const QWidget *screen = topScreen();
        return screen && screen->objectName() == mainViewName;
    }

    // The requests the REST server received for `call` (a path under /v1/doctor/).
    size_t restRequests(const std::string &call) const
    {
        size_t count = 0;
        for (const RecordedRequest &request : stack.rest.requests())
            count += request.path == "/v1/doctor/" + call ? 1 : 0;
        return count;
    }

    // The identity tokens handed to the REST server.
    QStringList idTokensSent() const
    {
        QStringList tokens;
        for (const RecordedRequest &request : stack.rest.requests()) {
            // Parsed without exceptions: a body that is not JSON gives a discarded value, which is
            // not an object and is skipped.
            const auto body = nlohmann::ordered_json::parse(request.body, nullptr, false);
            if (body.is_object() && body.contains("id_token"))
                tokens << QString::fromStdString(body["id_token"].get<std::string>());
        }
        return tokens;
    }

    // Fails the test for every log line that holds one of `secrets`.
    static void expectNoneLogged(const QStringList &lines, const QStringList &secrets)
    {
        // Every line is checked against every secret; each failure prints the offending line.
        for (const QString &line : lines) {
            for (const QString &secret : secrets)
                EXPECT_FALSE(line.contains(secret)) << line.toStdString();
        }
    }

    // Counts identity-service requests whose path equals `path` exactly, such as the sign-in or
    // reset endpoint.
    size_t identityRequests(const std::string &path) const
    {
        size_t count = 0;
        for (const RecordedRequest &request : stack.identity.requests())
            count += request.path == path ? 1 : 0;
        return count;
    }

    QTemporaryDir folder;
    LocalStack stack;
    std::shared_ptr<MemorySecretStore> secrets;
    std::unique_ptr<NetworkRepository> repository;
    AppScope scope;
    // The 1280x820 size is what the layout tests rely on for the wide layout and a 640-wide half.
    TestWindow window{QSize(1280, 820)};
};
