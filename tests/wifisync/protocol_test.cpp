/*
 * Exercises the Wi-Fi sync helpers that need no phone or network: URL and body building,
 * charset-aware JSON decoding, host checks, failure wording, summary rounding and local folder
 * naming. Every test is table-driven. A cases array pairs inputs with expected outputs, and a loop
 * streams the case into each failure message so the failing row is named.
 */
#include "platform/http/http_error.h"
#include "support/qstring_printer.h"
#include "utils/app_exception.h"
#include "wifi_sync/local_sync_path.h"
#include "wifi_sync/sync_result.h"
#include "wifi_sync/wifi_sync_protocol.h"

#include <QJsonObject>
#include <QMetaEnum>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The server origin that downloadUrl prefixes to /api/download.
const QString base = QStringLiteral("http://192.168.1.20:8765");

TEST(WifiSyncProtocol, DownloadQueryEncodesEverythingButTheUnreservedSet)
{
    // Space becomes +, even when repeated: "a b  c" gives a+b++c. The slash, a literal + and
    // reserved query characters are percent-escaped. Only letters, digits and ~ _ . - stay as they
    // are. Non-ASCII text is escaped as its UTF-8 bytes.
    const struct {
        const char *path;
        const char *query;
    } cases[] = {
        {"patients/Case 12/a.jpg", "path=patients%2FCase+12%2Fa.jpg"},
        {"patients/Case 12/a+b~_.-\xC3\xA4.jpg", "path=patients%2FCase+12%2Fa%2Bb~_.-%C3%A4.jpg"},
        {"x?y&z=1#f%", "path=x%3Fy%26z%3D1%23f%25"},
        {"a b  c", "path=a+b++c"},
        {"ABCxyz019", "path=ABCxyz019"},
    };
    for (const auto &c : cases) {
        const QUrl url = WifiSyncProtocol::downloadUrl(base, QString::fromUtf8(c.path));
        EXPECT_TRUE(url.isValid()) << c.path;
        // The comparison is on the FullyEncoded form, so the escapes are checked exactly as they
        // go on the wire.
        EXPECT_EQ(url.toString(QUrl::FullyEncoded), base + QStringLiteral("/api/download?") + QLatin1String(c.query))
            << c.path;
    }
}

TEST(WifiSyncProtocol, ConfirmBodyHasPathThenDeleteAsPlainUtf8Json)
{
    EXPECT_EQ(WifiSyncProtocol::confirmBody(QStringLiteral("patients/Case 12/a.jpg")),
              QByteArray(R"({"path":"patients/Case 12/a.jpg","delete":true})"));
    EXPECT_EQ(WifiSyncProtocol::confirmBody(QString::fromUtf8("a\"b\\c\n\xC3\xA4")),
              QByteArray("{\"path\":\"a\\\"b\\\\c\\n\xC3\xA4\",\"delete\":true}"));
}

TEST(WifiSyncProtocol, JsonAnswersAreDecodedByTheirCharset)
{
    const QByteArray utf8Name = "{\"name\":\"J\xC3\xBCrgen\"}";
    const struct {
        const char *name;
        QByteArray contentType;
        QByteArray body;
        // A null decoded value means decodeJson must throw AppException. This happens for bytes
        // invalid in the named charset, an unknown charset, or a body that is not JSON.
        const char *decoded; // UTF-8; null: the answer is refused
    } cases[] = {
        {"json without charset is UTF-8", "application/json", utf8Name, "J\xC3\xBCrgen"},
        {"media type in any case", "Application/JSON", utf8Name, "J\xC3\xBCrgen"},
        {"named UTF-8", "application/json; charset=utf-8", utf8Name, "J\xC3\xBCrgen"},
        {"windows-1252", "application/json; charset=windows-1252", "{\"name\":\"J\xFCrgen\"}", "J\xC3\xBCrgen"},
        {"quoted charset", "text/plain; charset=\"ISO-8859-1\"", "{\"name\":\"J\xFCrgen\"}", "J\xC3\xBCrgen"},
        {"text/plain without charset is ISO-8859-1", "text/plain", utf8Name, "J\xC3\x83\xC2\xBCrgen"},
        {"no header is ISO-8859-1", "", utf8Name, "J\xC3\x83\xC2\xBCrgen"},
        {"bytes invalid in the charset", "application/json; charset=utf-8", "{\"name\":\"J\xFFrgen\"}", nullptr},
        {"unknown charset", "application/json; charset=x-no-such-charset", utf8Name, nullptr},
        {"not JSON", "application/json", "<html>", nullptr},
    };
    for (const auto &c : cases) {
        if (!c.decoded) {
            EXPECT_THROW(WifiSyncProtocol::decodeJson(c.body, c.contentType), AppException) << c.name;
            continue;
        }
        const QJsonDocument document = WifiSyncProtocol::decodeJson(c.body, c.contentType);
        EXPECT_EQ(document.object().value(QLatin1String("name")).toString(), QString::fromUtf8(c.decoded)) << c.name;
    }
}

// The valid hosts are an IPv4 literal or a host name and nothing else. Surrounding spaces, a port,
// a path, user info, a bracketed IPv6 address, an empty string, a leading hyphen or an empty label
// between dots are all refused.
TEST(WifiSyncProtocol, OnlyIpv4LiteralsAndHostNamesAreHosts)
{
    const struct {
        const char *host;
        bool valid;
    } cases[] = {
        {"192.168.1.20", true},   {"phone.local", true},      {"my-phone", true},
        {" 192.168.1.20", false}, {"192.168.1.20 ", false},   {"example.org/x?", false},
        {"user@phone", false},    {"192.168.1.20:80", false}, {"[::1]", false},
        {"", false},              {"-phone", false},          {"phone..local", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WifiSyncProtocol::isValidHost(QString::fromUtf8(c.host)), c.valid) << '"' << c.host << '"';
}

// What a failed exchange tells the doctor names the failure in words, for
// every kind of transport failure.
TEST(TransportFailure, IsNamedInWords)
{
    // The message names the request by the last part of its path: /api/handshake gives "for
    // handshake".
    const QUrl url(QStringLiteral("http://192.168.1.20:8765/api/handshake"));
    // Every enumerator of QNetworkReply::NetworkError is walked through QMetaEnum, so any kind
    // that has no wording fails here.
    const QMetaEnum kinds = QMetaEnum::fromType<QNetworkReply::NetworkError>();
    // Lowercase words, spaces and hyphens only. This rules out enum key names, digits and
    // punctuation after the prefix.
    const QRegularExpression words(QStringLiteral("^[a-z][a-z -]+$"));
    for (int i = 0; i < kinds.keyCount(); ++i) {
        const auto kind = QNetworkReply::NetworkError(kinds.value(i));
        const QString text = HttpError(QStringLiteral("GET"), url, kind).text();
        const QString prefix = QStringLiteral("The request to the server for handshake failed: ");
        ASSERT_TRUE(text.startsWith(prefix)) << kinds.key(i);
        EXPECT_TRUE(words.match(text.mid(prefix.size())).hasMatch()) << kinds.key(i) << ": " << text.toStdString();
    }
    // The transport's own words, where it has them, win.
    EXPECT_EQ(HttpError(QStringLiteral("GET"), url, QNetworkReply::UnknownNetworkError, QStringLiteral("no route to host")).text(),
              QStringLiteral("The request to the server for handshake failed: no route to host"));
}

TEST(SyncResult, SummaryRoundsMegabytesToTenthsHalvesUp)
{
    // Bytes are divided by 1048576 and rounded half up to tenths. 262144 is exactly 0.25 and gives
    // 0.3. 52428 is just under 0.05 and gives 0.0, while 52429 is just over and gives 0.1. 1048575
    // rounds up to 1.0.
    const struct {
        qint64 bytes;
        const char *megabytes;
    } cases[] = {
        {0, "0.0"},          {262144, "0.3"},   {1572864, "1.5"},  {52428, "0.0"},
        {52429, "0.1"},      {1048575, "1.0"},  {10737418240, "10240.0"},
    };
    for (const auto &c : cases) {
        // The file counts stay fixed, so only the megabyte part of the summary changes from case
        // to case.
        SyncResult result;
        result.downloadedFiles = 2;
        result.totalFiles = 3;
        result.totalBytes = c.bytes;
        EXPECT_EQ(result.summary(), QStringLiteral("Downloaded 2 of 3 files (%1 MB)").arg(QLatin1String(c.megabytes)))
            << c.bytes;
    }
}

TEST(LocalSyncPath, PatientFolderTakesTheIdOrAStableFallback)
{
    // The same fallback is expected for Case 12 whenever the id is null, undefined, a bool or a
    // non-integral number, so it depends only on what the case holds. 7.0 counts as the integer 7.
    const QString caseFallback = QStringLiteral("6153660850751377644");
    const struct {
        const char *remote;
        QJsonValue patientId;
        QString relative;
    } cases[] = {
        {"patients/Case 12/scans/a.jpg", 7, QStringLiteral("Case 12-7/scans/a.jpg")},
        {"patients/Case 12/b.pdf", 7, QStringLiteral("Case 12-7/b.pdf")},
        {"patients/Case 12/b.pdf", QStringLiteral("P-9"), QStringLiteral("Case 12-P-9/b.pdf")},
        {"patients/Case 12/b.pdf", 7.0, QStringLiteral("Case 12-7/b.pdf")},
        {"patients/Case 12/b.pdf", QJsonValue(), QStringLiteral("Case 12-") + caseFallback + QStringLiteral("/b.pdf")},
        {"patients/Case 12/b.pdf", QJsonValue(QJsonValue::Undefined), QStringLiteral("Case 12-") + caseFallback + QStringLiteral("/b.pdf")},
        {"patients/Case 12/b.pdf", true, QStringLiteral("Case 12-") + caseFallback + QStringLiteral("/b.pdf")},
        {"patients/Case 12/b.pdf", 7.5, QStringLiteral("Case 12-") + caseFallback + QStringLiteral("/b.pdf")},
        {"patients/Case 12", 7, QStringLiteral("Case 12-7")},
        {"patients/readme.txt", QJsonValue(), QStringLiteral("readme.txt-6984896504404150305")},
        {"notes.txt", 7, QStringLiteral("notes.txt")},
    };
    // Under patients/, the folder becomes the patient name, a hyphen and the id. A file directly
    // under patients/ gets a fallback of its own, and a path outside patients/ is kept as it is.
    for (const auto &c : cases)
        EXPECT_EQ(LocalSyncPath::relativePath(QString::fromUtf8(c.remote), c.patientId), c.relative) << c.remote;
}

} // namespace
