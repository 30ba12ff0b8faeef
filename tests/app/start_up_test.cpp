/*
 * Runs the app's start-up against a local stack and checks what it leaves behind: a root MyApp
 * under the host, the Splash as the top route, Firebase initialized, and the upload and audio
 * managers not yet created. It also reads the captured log to check the order of the start-up
 * lines. A second test checks that a plain http API address outside loopback makes the start-up
 * throw before any root exists.
 */
#include "app_host.h"
#include "main.h"
#include "my_app.h"
#include "controller/upload_queue_manager.h"
#include "services/audio/audio_processing_manager.h"
#include "framework/navigator.h"
#include "framework/route.h"
#include "platform/firebase/firebase_app.h"
#include "platform/secret_store.h"
#include "services/api/networking.h"
#include "support/local_stack.h"
#include "support/log_capture.h"
#include "support/memory_secret_store.h"
#include "support/run_task.h"
#include "view/init_screen/splash.h"

#include <QCoroTask>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Starts from the build configuration and points each server origin at the matching service of the
// given stack.
AppConfig localConfig(const LocalStack &stack)
{
    AppConfig config = AppConfig::fromBuild();
    config.apiBaseUrl = stack.rest.origin(); // no trailing "/": start-up appends it
    config.identityOrigin = stack.identity.origin();
    config.secureTokenOrigin = stack.identity.origin();
    config.storageOrigin = stack.storage.origin();
    config.firebase.databaseUrl = stack.database.origin();
    return config;
}

TEST(StartUp, RunsItsStepsInOrderAndShowsTheSplashInTheAppRoot)
{
    LocalStack stack;
    stack.start();
    resetNetworking();
    AppHost host;
    // The secure storage registrar must have a store before appMain runs.
    host.registry().registrarFor(QStringLiteral("secure_storage")).provide<SecretStore>(std::make_shared<MemorySecretStore>());

    LogCapture log;
    QCoro::waitFor(appMain(host, localConfig(stack)));

    auto *root = host.findChild<MyApp *>();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->navigator().topRoute(), nullptr);
    EXPECT_NE(qobject_cast<Splash *>(root->navigator().topRoute()->screen()), nullptr);
    EXPECT_TRUE(FirebaseApp::isInitialized());
    // Registered for the pages, but no start-up step may create them.
    EXPECT_FALSE(root->scope().isCreated<UploadQueueManager>());
    EXPECT_FALSE(root->scope().isCreated<AudioProcessingManager>());

    const QStringList lines = log.lines();
    // Returns the index of the first line ending with the text, or -1. Matching the end lets each
    // line carry whatever prefix the logger adds.
    const auto indexOf = [&](const QString &text) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].endsWith(text))
                return i;
        }
        return qsizetype(-1);
    };
    const qsizetype init = indexOf(QStringLiteral("Init Operating System: true"));
    const qsizetype desktop = indexOf(QStringLiteral("INSIDE DESKTOP"));
    const qsizetype splash = indexOf(QStringLiteral("SPLASH"));
    ASSERT_GE(init, 0);
    // The desktop line must come right after the OS line, with nothing logged between them.
    EXPECT_EQ(desktop, init + 1);
    EXPECT_GT(splash, desktop); // the first screen comes after the console lines
    // Reset again so this test's networking state does not reach the next test.
    resetNetworking();
}

TEST(StartUp, RefusesAPlainHttpServerAddressOutsideLoopback)
{
    resetNetworking();
    AppHost host;
    AppConfig config = AppConfig::fromBuild();
    config.apiBaseUrl = QStringLiteral("http://api.example.invalid/");
    EXPECT_ANY_THROW(runTask(appMain(host, config)));
    // The address is refused during start-up, so no MyApp is ever created under the host.
    EXPECT_EQ(host.findChild<MyApp *>(), nullptr);
}

} // namespace
