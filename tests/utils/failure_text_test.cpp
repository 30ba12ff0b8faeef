/*
 * Checks that the failure-text helpers turn errors into one-line messages that say what failed
 * without exposing the request. Each HTTP row builds its error, wraps it in an exception_ptr and
 * hands it to failureText. The test then requires the exact user text, with no scheme, host,
 * query, encoded slash, token or method in it. It also requires exactly one captured log line that
 * keeps the request but drops its query. The other tests cover how fileFailureText groups
 * failures, how listedPaths cuts long lists short, and the wording diskFailureReason gives for
 * errno values.
 */
#include "platform/http/http_error.h"
#include "support/log_capture.h"
#include "utils/failure_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace {

// One table row. name becomes the test name suffix, text is the exact user message expected, and
// logged is a substring that exactly one log line must contain.
struct HttpCase {
    const char *name;
    // A factory rather than a stored error, so the HttpError is built inside the test body after
    // the LogCapture exists, and anything logged while building or rendering it is collected.
    std::function<HttpError()> make;
    const char *text;
    // What the developer log keeps of the request.
    const char *logged;
};

// Lets gtest print a failing row by its name instead of dumping the struct's bytes.
void PrintTo(const HttpCase &c, std::ostream *out)
{
    *out << c.name;
}

QUrl url(const char *text)
{
    return QUrl(QString::fromUtf8(text));
}

// The object name is one path segment whose folders are joined by %2F, followed by a query
// carrying the download token. The user text must keep only the last component, "report.pdf". The
// expected log line shows %20 decoded to a space while %2F stays encoded.
const char *const downloadUrl = "http://127.0.0.1:9199/v0/b/vandro.appspot.com/o/"
                                "42%2FMarta%20Lind%2FVisits%2Freport.pdf?alt=media&token=s3cr3t";

class HttpFailureText : public ::testing::TestWithParam<HttpCase> {};

// The doctor reads which service failed on what and how, never an address;
// the developer log keeps the request without its query.
TEST_P(HttpFailureText, NamesTheFailureWithoutTheRequest)
{
    const HttpCase &c = GetParam();
    // Must come before c.make() so every line logged for this row lands in the capture.
    LogCapture log;
    const HttpError error = c.make();
    // failureText takes an exception_ptr, so the error is wrapped as a caught exception would be.
    const QString text = failureText(std::make_exception_ptr(error));
    EXPECT_EQ(text.toStdString(), c.text);
    // Case-insensitive, so this rules out any form of the scheme.
    EXPECT_FALSE(text.contains(QStringLiteral("http"), Qt::CaseInsensitive));
    // These are parts of a request the user must never see: the query mark, an encoded slash, the
    // host, the token, the storage path prefix and each method.
    for (const char *part : {"?", "%2F", "127.0.0.1", "s3cr3t", "v0/b", "GET", "PUT", "POST"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(part))) << part;

    // Exactly one line must match. A missing log line and a duplicate both fail, and the failure
    // message dumps every captured line.
    const QStringList lines = log.linesContaining(QString::fromUtf8(c.logged));
    ASSERT_EQ(lines.size(), 1) << log.lines().join(QStringLiteral("\n")).toStdString();
    const std::string line = lines.first().toStdString();
    // The line must carry the logging category given in the literal as its prefix.
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("vandro.http: "))) << line;
    // The query, and the token with it, is dropped from the developer log as well.
    EXPECT_FALSE(lines.first().contains(QStringLiteral("s3cr3t"))) << line;
    EXPECT_FALSE(lines.first().contains(QStringLiteral("?"))) << line;
}

// Each row's service is named by a different part of its address: a storage object by its last
// path component, an upload by the name query parameter, a listing by its prefix folder, a REST
// call by its last path segment, and an identity call by the text after the colon. A database call
// is named by the file name without .json. The final lambda turns each row's name into its test
// name.
INSTANTIATE_TEST_SUITE_P(
    Requests, HttpFailureText,
    ::testing::Values(
        HttpCase{"StorageDownload500",
                 [] { return HttpError(QStringLiteral("GET"), url(downloadUrl), 500, nullptr); },
                 "The storage server answered 500 for \"report.pdf\"",
                 "GET http://127.0.0.1:9199/v0/b/vandro.appspot.com/o/42%2FMarta Lind%2FVisits%2Freport.pdf failed: "
                 "status 500"},
        HttpCase{"StorageUnreachable",
                 [] { return HttpError(QStringLiteral("GET"), url(downloadUrl), QNetworkReply::ConnectionRefusedError); },
                 "The request to the storage server for \"report.pdf\" failed: connection refused",
                 "Visits%2Freport.pdf failed: connection refused"},
        HttpCase{"StorageUploadNamesItsFileInTheQuery",
                 [] {
                     // In an upload the object path sits in the name parameter. The text shows
                     // only "scan.pdf", while the log drops the whole query, upload id included.
                     return HttpError(QStringLiteral("POST"),
                                      url("http://127.0.0.1:9199/v0/b/vandro.appspot.com/o?name=42%2FAnna%2Fscan.pdf"
                                          "&uploadType=resumable&upload_id=s3cr3t"),
                                      403, nullptr);
                 },
                 "The storage server answered 403 for \"scan.pdf\"",
                 "POST http://127.0.0.1:9199/v0/b/vandro.appspot.com/o failed: status 403"},
        // The store's own upload addresses are form encoded: "+" is a space.
        HttpCase{"StorageUploadAddressWithAFormEncodedSpace",
                 [] {
                     // "cut+answer.bin" reads as "cut answer.bin" in the text.
                     return HttpError(QStringLiteral("POST"),
                                      url("http://127.0.0.1:9199/v0/b/vandro.appspot.com/o?name=42%2FAnna%2Fcut+answer.bin"
                                          "&upload_id=s3cr3t&upload_protocol=resumable"),
                                      QNetworkReply::RemoteHostClosedError);
                 },
                 "The request to the storage server for \"cut answer.bin\" failed: the server closed the connection",
                 "POST http://127.0.0.1:9199/v0/b/vandro.appspot.com/o failed: the server closed the connection"},
        HttpCase{"StorageUploadAddressWithAPlusInTheName",
                 [] {
                     // A plus written as %2B stays a plus, so "a%2Bb.bin" gives "a+b.bin", not "a
                     // b.bin".
                     return HttpError(QStringLiteral("POST"),
                                      url("http://127.0.0.1:9199/v0/b/vandro.appspot.com/o?name=42%2FAnna%2Fa%2Bb.bin"
                                          "&upload_id=s3cr3t"),
                                      500, nullptr);
                 },
                 "The storage server answered 500 for \"a+b.bin\"",
                 "POST http://127.0.0.1:9199/v0/b/vandro.appspot.com/o failed: status 500"},
        HttpCase{"StorageUploadAddressWithAnEncodedSpace",
                 [] {
                     // %20 also gives a space, so "a%20b.bin" reads as "a b.bin".
                     return HttpError(QStringLiteral("POST"),
                                      url("http://127.0.0.1:9199/v0/b/vandro.appspot.com/o?name=42%2FAnna%2Fa%20b.bin"
                                          "&upload_id=s3cr3t"),
                                      500, nullptr);
                 },
                 "The storage server answered 500 for \"a b.bin\"",
                 "POST http://127.0.0.1:9199/v0/b/vandro.appspot.com/o failed: status 500"},
        HttpCase{"StorageListingNamesItsFolder",
                 [] {
                     // The prefix ends in an encoded slash, yet the text names "Scans", the last
                     // non-empty component. A network error here yields its own plain wording,
                     // "timed out".
                     return HttpError(QStringLiteral("GET"),
                                      url("http://127.0.0.1:9199/v0/b/vandro.appspot.com/o?prefix=42%2FAnna%2FScans%2F"
                                          "&delimiter=%2F"),
                                      QNetworkReply::TimeoutError);
                 },
                 "The request to the storage server for \"Scans\" failed: timed out",
                 "GET http://127.0.0.1:9199/v0/b/vandro.appspot.com/o failed: timed out"},
        HttpCase{"RestCall404",
                 [] {
                     // The JSON body's message does not reach the text. The call is named
                     // "list-patient", the last segment without its trailing slash, and the
                     // service is "the server", not "the storage server".
                     return HttpError(QStringLiteral("PUT"), url("http://127.0.0.1:8000/v1/doctor/list-patient/"), 404,
                                      nlohmann::ordered_json{{"message", "missing"}});
                 },
                 "The server answered 404 for list-patient",
                 "PUT http://127.0.0.1:8000/v1/doctor/list-patient/ failed: status 404"},
        HttpCase{"RestCallWithoutAnswer",
                 [] {
                     // The description passed with the network error is what the text and the log
                     // both end with.
                     return HttpError(QStringLiteral("POST"), url("http://127.0.0.1:8000/v1/doctor/add-patient/"),
                                      QNetworkReply::UnknownNetworkError, QStringLiteral("no route to host"));
                 },
                 "The request to the server for add-patient failed: no route to host",
                 "POST http://127.0.0.1:8000/v1/doctor/add-patient/ failed: no route to host"},
        HttpCase{"IdentityCallKeepsItsKeyOut",
                 [] {
                     // Only the part after the colon names the call, and the key in the query
                     // appears in neither output.
                     return HttpError(QStringLiteral("POST"),
                                      url("http://127.0.0.1:9099/v1/accounts:signInWithPassword?key=s3cr3t"), 400,
                                      nullptr);
                 },
                 "The server answered 400 for signInWithPassword",
                 "POST http://127.0.0.1:9099/v1/accounts:signInWithPassword failed: status 400"},
        HttpCase{"DatabaseRequest",
                 [] {
                     // The JSON file is named without its .json suffix, and its auth query is
                     // dropped from the log.
                     return HttpError(QStringLiteral("PUT"), url("http://127.0.0.1:9000/files/42_Anna_x_pdf.json?auth=s3cr3t"),
                                      401, nullptr);
                 },
                 "The database answered 401 for 42_Anna_x_pdf",
                 "PUT http://127.0.0.1:9000/files/42_Anna_x_pdf.json failed: status 401"}),
    [](const auto &info) { return std::string(info.param.name); });

// Makes count failures named scan-1.pdf, scan-2.pdf and so on, all in one folder with one reason;
// the rows that test the cap of ten are built from it.
QList<FileFailure> filesIn(const QString &folder, int count, const QString &reason)
{
    QList<FileFailure> failures;
    for (int file = 1; file <= count; ++file)
        failures.append({QStringLiteral("scan-%1.pdf").arg(file), folder, reason});
    return failures;
}

// Every file that failed is named in its folder with its reason, on one
// line; files that failed alike share the reason, and past the first ten
// of a reason the rest is counted.
TEST(FileFailureText, NamesEachFileInItsFolderWithItsReasonAndCountsTheRest)
{
    const QString full = QStringLiteral("no space left on the disk");
    const QString cut = QStringLiteral("the server closed the connection");
    // Groups follow the order their reason first came. In the two-reason row, notes.txt joins the
    // first group although knee.jpg failed before it. A file with no folder is shown without " in
    // ". Control characters are written as escapes.
    const struct {
        const char *label;
        QList<FileFailure> failures;
        const char *text;
    } cases[] = {
        {"one file", {{"blood.pdf", "Labs", full}}, R"("blood.pdf" in "Labs": no space left on the disk)"},
        {"a folder itself, in no folder", {{"Labs", "", full}}, R"("Labs": no space left on the disk)"},
        {"two reasons, in the order they came",
         {{"scan.pdf", "Visits", cut}, {"2024/knee.jpg", "Visits", full}, {"notes.txt", "Visits", cut}},
         R"("scan.pdf", "notes.txt" in "Visits": the server closed the connection; "2024/knee.jpg" in "Visits": )"
         R"(no space left on the disk)"},
        {"two folders, one reason",
         {{"a.pdf", "Anna", full}, {"b.pdf", "Bob", full}, {"c.pdf", "Anna", full}},
         R"("a.pdf", "c.pdf" in "Anna", "b.pdf" in "Bob": no space left on the disk)"},
        {"control characters and separators", {{"x-ray\n\x1b[2J.jpg", "Marta\u2028Lind", full}},
         R"("x-ray\n\x1b[2J.jpg" in "Marta\u2028Lind": no space left on the disk)"},
        {"ten of a reason", filesIn(QStringLiteral("Labs"), 10, full),
         R"("scan-1.pdf", "scan-2.pdf", "scan-3.pdf", "scan-4.pdf", "scan-5.pdf", "scan-6.pdf", "scan-7.pdf", )"
         R"("scan-8.pdf", "scan-9.pdf", "scan-10.pdf" in "Labs": no space left on the disk)"},
        {"twelve of a reason, over two folders",
         filesIn(QStringLiteral("Labs"), 9, full) + filesIn(QStringLiteral("Scans"), 3, full),
         R"("scan-1.pdf", "scan-2.pdf", "scan-3.pdf", "scan-4.pdf", "scan-5.pdf", "scan-6.pdf", "scan-7.pdf", )"
         R"("scan-8.pdf", "scan-9.pdf" in "Labs", "scan-1.pdf" in "Scans" and 2 more: no space left on the disk)"},
    };
    // SCOPED_TRACE labels the row, since a loop reports every failure at the same place.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // Worked count from the last row: nine files in Labs plus the first one in Scans make the
        // ten that are named, and the remaining 12 - 10 = 2 are counted as "and 2 more".
        EXPECT_EQ(fileFailureText(c.failures).toStdString(), c.text);
    }
}

// A list of paths in a message stays on one line and names the first ten.
TEST(ListedPaths, NamesTheFirstTenOnOneLineAndCountsTheRest)
{
    // Paths are joined with ", ", and a newline inside a path is written as the two characters \n.
    EXPECT_EQ(listedPaths({QStringLiteral("42/Anna/line\nbreak.pdf"), QStringLiteral("42/Anna/scan.pdf")}).toStdString(),
              R"(42/Anna/line\nbreak.pdf, 42/Anna/scan.pdf)");
    QStringList twelve;
    for (int file = 1; file <= 12; ++file)
        twelve.append(QStringLiteral("f%1").arg(file));
    // Twelve paths give f1 to f10 by name, then "and 2 more" for the 12 - 10 left over.
    EXPECT_EQ(listedPaths(twelve).toStdString(), "f1, f2, f3, f4, f5, f6, f7, f8, f9, f10 and 2 more");
}

// Why the disk refused, in plain words; a refusal that left no error number
// behind never reads as a success.
TEST(DiskFailureReason, SaysWhyInPlainWords)
{
    // Each errno maps to a fixed sentence. ENOENT keeps the generic file wording, and 0 gets its
    // own sentence.
    const struct {
        int error;
        const char *reason;
    } cases[] = {
        {ENOSPC, "no space left on the disk"},
        {EROFS, "the disk is read-only"},
        {ENOENT, "no such file or directory"},
        {0, "the disk gave no reason"},
    };
    for (const auto &c : cases) {
        // The trace shows the numeric errno of the failing row.
        SCOPED_TRACE(c.error);
        EXPECT_EQ(diskFailureReason(c.error).toStdString(), c.reason);
    }
}

} // namespace
