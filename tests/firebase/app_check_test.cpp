/*
 * Tests that App Check attestation works by exchanging a configured debug token with a fake
 * exchange service and attaching the resulting token as an X-Firebase-AppCheck header to storage
 * and database requests. The fixture constructor starts the three fake servers. Each test then
 * calls build() to create the App Check object and both clients over those servers. attestations()
 * reads back the header each recorded request carried. The cases cover one exchange being reused,
 * concurrent requests sharing one exchange, an expired token being exchanged again, nothing being
 * sent when the token is absent or App Check is inactive, and a refused exchange that leaks
 * neither the token nor the API key.
 */
#include "platform/firebase/firebase_app_check.h"
#include "platform/firebase/firebase_database_client.h"
#include "platform/firebase/firebase_storage_client.h"
#include "support/fake_app_check_service.h"
#include "support/fake_realtime_database.h"
#include "support/fake_storage_server.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/static_credentials.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr const char *debugToken = "debug-secret-5c1e";
constexpr const char *apiKey = "api-key-93ab";

// Storage and database clients over fakes on 127.0.0.1, attested through
// an App Check made with `configuredToken`.
class AppCheckTest : public ::testing::Test {
protected:
    // Each call replaces the App Check object and both clients, so one test can build twice with
    // different settings. Both clients receive a raw pointer to the current App Check object.
    void build(const QString &configuredToken, bool activated = true)
    {
        FirebaseAppCheck::Options options;
        options.exchangeOrigin = QUrl(exchange.origin());
        options.projectId = QStringLiteral("demo-vandro");
        options.appId = QStringLiteral("1:123:web:abc");
        options.apiKey = QString::fromLatin1(apiKey);
        options.debugToken = configuredToken;
        appCheck = std::make_unique<FirebaseAppCheck>(options);
        // Leaving this out keeps App Check inactive. The loop test relies on this to show that a
        // token that is configured but not activated still reports the debug provider and sends
        // nothing.
        if (activated)
            appCheck->activate();
        storageClient = std::make_unique<FirebaseStorageClient>(QUrl(storage.origin()), QStringLiteral("test-bucket"),
                                                                &credentials, appCheck.get());
        databaseClient = std::make_unique<FirebaseDatabaseClient>(QUrl(database.origin()), &credentials, appCheck.get());
    }

    // The exchange fake accepts only this debug token and API key, so building with any other
    // token gets a refused exchange. The storage fake serves the same bucket name that build()
    // passes to the storage client.
    AppCheckTest()
        : exchange(debugToken, apiKey)
        , storage("test-bucket")
        , credentials(QStringLiteral("tok"))
    {
        exchange.start();
        storage.start();
        database.start();
        // Seeds an object under 42/Anna so that listing "42" and reading the metadata of this
        // object both succeed.
        storage.putObject("42/Anna/.keep", "");
    }
    // The clients are reset before the App Check object they point to. The deferred deletions
    // posted during teardown are then run here, while the fake servers still exist, because they
    // are members destroyed after this body.
    ~AppCheckTest() override
    {
        storageClient.reset();
        databaseClient.reset();
        appCheck.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // The attestation each request to the storage and database fakes carried.
    std::vector<std::string> attestations() const
    {
        std::vector<std::string> sent;
        // All storage requests are collected before any database requests, so the result is
        // grouped by server rather than ordered by time. In the first test the order is list,
        // getMetadata, then set.
        for (const FakeHttpServer *server : {static_cast<const FakeHttpServer *>(&storage),
                                             static_cast<const FakeHttpServer *>(&database)}) {
            for (const RecordedRequest &request : server->requests())
                sent.push_back(request.hasHeader("X-Firebase-AppCheck") ? request.header("X-Firebase-AppCheck") : "-");
        }
        return sent;
    }

    FakeAppCheckService exchange;
    FakeStorageServer storage;
    FakeRealtimeDatabase database;
    StaticCredentials credentials;
    std::unique_ptr<FirebaseAppCheck> appCheck;
    std::unique_ptr<FirebaseStorageClient> storageClient;
    std::unique_ptr<FirebaseDatabaseClient> databaseClient;
};

TEST_F(AppCheckTest, TheDebugTokenIsExchangedOnceAndTheTokenGoesWithEveryRequest)
{
    build(QString::fromLatin1(debugToken));

    runTask(storageClient->list(QStringLiteral("42")));
    runTask(storageClient->getMetadata(QStringLiteral("42/Anna/.keep")));
    runTask(databaseClient->set(QStringLiteral("folders/42_Anna_Scans"), nlohmann::ordered_json::object({{"path", "x"}})));

    // The fake numbers the tokens it issues. If all three requests carry the first token, only one
    // exchange took place.
    EXPECT_EQ(attestations(), (std::vector<std::string>{"appcheck-1", "appcheck-1", "appcheck-1"}));
    const std::vector<RecordedRequest> exchanges = exchange.requests();
    ASSERT_EQ(exchanges.size(), 1u);
    // The exchange path is built from the project id and app id set in build().
    EXPECT_EQ(exchanges[0].path, "/v1/projects/demo-vandro/apps/1:123:web:abc:exchangeDebugToken");
    // The API key travels as the "key" query parameter and not in the body.
    EXPECT_EQ(exchanges[0].params.count("key"), 1u);
    EXPECT_EQ(nlohmann::ordered_json::parse(exchanges[0].body, nullptr, false).value("debug_token", ""), debugToken);
}

TEST_F(AppCheckTest, RequestsThatNeedATokenAtOnceShareOneExchange)
{
    build(QString::fromLatin1(debugToken));
    // Holds the first POST, which is the exchange, so that all three metadata requests are started
    // while the token is still being fetched.
    exchange.addFault({.method = "POST", .nth = 1, .hold = true});

    std::vector<QCoro::Task<StorageObjectMetadata>> requests;
    for (int i = 0; i < 3; ++i)
        requests.push_back(storageClient->getMetadata(QStringLiteral("42/Anna/.keep")));
    // Waits until the exchange is actually held, so that every request is pending on it before the
    // release.
    ASSERT_TRUE(QTest::qWaitFor([&] { return exchange.heldCount() == 1; }));
    exchange.releaseHeld();
    for (QCoro::Task<StorageObjectMetadata> &request : requests)
        runTask(std::move(request));

    EXPECT_EQ(exchange.exchanges(), 1u);
    EXPECT_EQ(attestations(), (std::vector<std::string>{"appcheck-1", "appcheck-1", "appcheck-1"}));
}

TEST_F(AppCheckTest, ATokenThatHasRunOutIsExchangedAgain)
{
    // A lifetime of zero makes each token expire at once. The second request must therefore
    // exchange again and carry the second token.
    exchange.setTtl("0s");
    build(QString::fromLatin1(debugToken));

    runTask(storageClient->getMetadata(QStringLiteral("42/Anna/.keep")));
    runTask(storageClient->getMetadata(QStringLiteral("42/Anna/.keep")));

    EXPECT_EQ(exchange.exchanges(), 2u);
    EXPECT_EQ(attestations(), (std::vector<std::string>{"appcheck-1", "appcheck-2"}));
}

TEST_F(AppCheckTest, WithoutADebugTokenNothingIsExchangedOrSent)
{
    // The first pass has no token but is activated, and the provider is none. The second pass has
    // a token but is not activated, and the provider is debug. In both passes no header goes out.
    // The exchange count is never cleared, so it must stay zero across both passes.
    for (const bool configured : {false, true}) {
        SCOPED_TRACE(configured ? "configured, not activated" : "not configured");
        // Only the storage fake is cleared, because this test sends nothing to the database. The
        // single expected entry therefore belongs to this pass's request.
        storage.clearRequests();
        build(configured ? QString::fromLatin1(debugToken) : QString(), /*activated=*/!configured);
        EXPECT_EQ(appCheck->provider(), configured ? FirebaseAppCheck::Provider::debug : FirebaseAppCheck::Provider::none);

        runTask(storageClient->getMetadata(QStringLiteral("42/Anna/.keep")));

        EXPECT_EQ(attestations(), std::vector<std::string>{"-"});
        EXPECT_EQ(exchange.requestCount(), 0u);
    }
}

TEST_F(AppCheckTest, ARefusedExchangeFailsTheRequestAndNamesNoSecret)
{
    build(QStringLiteral("an-unregistered-token"));
    // Capture begins after build(), so only the log lines produced by the failing request are
    // examined.
    LogCapture log;

    const QString failure = failureOf(storageClient->getMetadata(QStringLiteral("42/Anna/.keep")));

    EXPECT_TRUE(failure.startsWith(QStringLiteral("Exception: App Check token could not be obtained: "))) << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("403")));
    // Neither the failure message nor anything logged may contain the configured token or the API
    // key.
    for (const QString &text : QStringList{failure, log.lines().join(QLatin1Char('\n'))}) {
        EXPECT_FALSE(text.contains(QStringLiteral("an-unregistered-token")));
        EXPECT_FALSE(text.contains(QString::fromLatin1(apiKey)));
    }
    // A failed exchange stops the request before it reaches storage.
    EXPECT_EQ(storage.requestCount(), 0u);

    // The next request tries again.
    failureOf(storageClient->getMetadata(QStringLiteral("42/Anna/.keep")));
    // A refused exchange is not remembered. The second request tries again, which makes two
    // exchange attempts in all.
    EXPECT_EQ(exchange.requestCount(), 2u);
}

} // namespace
