/*
 * Drives storage and database clients through refused, broken and unreachable requests, all made
 * with a known token. Each failure's text is gathered with failureOf. The test then checks that
 * none of those texts, and no captured log line, contains the token, a question mark or the query
 * markers auth=, token= and upload_id. The capture is created first, so it sees messages from all
 * three phases. Each phase's servers and clients live in their own block and are gone before the
 * checks run.
 */
#include "platform/firebase/firebase_database_client.h"
#include "platform/firebase/firebase_logging.h"
#include "platform/firebase/firebase_storage_client.h"
#include "platform/http/http_error.h"
#include "support/fake_realtime_database.h"
#include "support/fake_storage_server.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/static_credentials.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Long and distinctive, so a substring hit in expectClean means the token itself reached the text.
const QString secret = QStringLiteral("secret-id-token-0123456789");

// Nothing that identifies the user or carries a query may show.
void expectClean(const QString &text)
{
    EXPECT_EQ(text.indexOf(secret), -1) << text.toStdString();
    // A question mark anywhere fails, so error texts and log lines must show addresses without any
    // query at all.
    EXPECT_EQ(text.indexOf(QLatin1Char('?')), -1) << text.toStdString();
    EXPECT_EQ(text.indexOf(QLatin1String("auth=")), -1) << text.toStdString();
    EXPECT_EQ(text.indexOf(QLatin1String("token=")), -1) << text.toStdString();
    EXPECT_EQ(text.indexOf(QLatin1String("upload_id")), -1) << text.toStdString();
}

// An origin on 127.0.0.1 where nothing listens any more.
QString closedOrigin()
{
    // Port 0 lets the system choose a free port, and closing at once leaves an address whose
    // connections are refused.
    QTcpServer server;
    // If listening fails, the empty string yields a QUrl that is not valid, and the ASSERT in the
    // closed-origin phase stops the test.
    if (!server.listen(QHostAddress::LocalHost, 0))
        return QString();
    const quint16 port = server.serverPort();
    server.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

TEST(Secrets, NoTokenOrQueryInErrorTextsOrLogLines)
{
    // Installed before any client exists, so messages logged while clients are built or destroyed
    // are captured too.
    LogCapture log;
    QTemporaryDir dir;
    StaticCredentials credentials(secret);
    QStringList texts;
    {
        FakeStorageServer storage("b");
        storage.start();
        storage.putObject("42/a.pdf", "abc");
        FirebaseStorageClient client(QUrl(storage.origin()), QStringLiteral("b"), &credentials);
        const QString local = dir.filePath(QStringLiteral("up"));
        {
            QFile file(local);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // A 600 KiB file is written. With the fault on the second POST below, the upload fails
            // after its first request, while the upload address holds the session query.
            file.write(QByteArray(600 * 1024, 'x'));
        }
        // Refused by the rules, refused mid-upload (the upload address holds
        // the session in its query) and refused downloads.
        storage.setTokenValidator([](const std::string &) { return false; });
        texts << failureOf(client.getMetadata(QStringLiteral("42/a.pdf")));
        texts << failureOf(client.downloadBytes(QStringLiteral("42/a.pdf"), 10));
        // Clearing the validator lets requests through again, so the upload reaches the server and
        // meets the injected 500.
        storage.setTokenValidator(nullptr);
        storage.addFault(FakeFault{.method = "POST", .nth = 2, .status = 500, .body = "{}"});
        texts << failureOf(client.uploadFile(QStringLiteral("42/up"), local, QString(), StorageCustomMetadata()));
        // The download URL must contain token=, so it is checked here and not added to texts,
        // which expectClean would reject.
        const QString url = runTask(client.downloadUrl(QStringLiteral("42/a.pdf")));
        EXPECT_NE(url.indexOf(QLatin1String("token=")), -1);
    }
    {
        FakeRealtimeDatabase database;
        database.start();
        FirebaseDatabaseClient client(QUrl(database.origin()), &credentials);
        // Every auth value is refused, so both database calls end in a failure whose text is
        // collected.
        database.setAuthValidator([](const std::string &) { return false; });
        texts << failureOf(client.get(QStringLiteral("folders")));
        texts << failureOf(client.remove(QStringLiteral("folders/x")));
    }
    {
        // No server at all.
        const QUrl closed(closedOrigin());
        // Fails when closedOrigin could not bind a port and returned an empty string.
        ASSERT_TRUE(closed.isValid());
        FirebaseStorageClient storage(closed, QStringLiteral("b"), &credentials);
        FirebaseDatabaseClient database(closed, &credentials);
        texts << failureOf(storage.list(QStringLiteral("42")));
        texts << failureOf(storage.downloadToFile(QStringLiteral("42/a.pdf"), dir.filePath(QStringLiteral("d"))));
        texts << failureOf(database.updateRoot(nlohmann::ordered_json::object()));
    }

    // Eight failures: two refused storage reads, one broken upload, two refused database calls and
    // three against the closed origin.
    ASSERT_EQ(texts.size(), 8);
    for (const QString &text : texts) {
        // Empty text would pass expectClean trivially, so each failure must say something.
        EXPECT_FALSE(text.isEmpty());
        expectClean(text);
    }
    const QStringList lines = log.lines();
    // The exchanges were logged, so the check below looked at something.
    if (lcFirebase().isDebugEnabled()) {
        // At least one line per failing exchange must name the category, eight in all.
        EXPECT_GE(lines.filter(QStringLiteral("vandro.firebase")).size(), 8) << lines.join('\n').toStdString();
    }
    for (const QString &line : lines)
        expectClean(line);
}

} // namespace
