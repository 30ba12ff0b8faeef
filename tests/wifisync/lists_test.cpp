/*
 * Tests how the Wi-Fi sync client lists patients and fetches the folder tree, using the fixture's
 * scripted phone. The json and statusAnswer helpers build the answers the phone gives. Each test
 * connects, then runs a client task to its end through runTask or failureOf. It then checks what
 * came back, the request target and the captured log. The failure cases are parameterised over
 * BadList rows, and the last test checks that every operation refuses to run before a connection
 * and sends nothing.
 */
#include "wifisync/wifi_sync_fixture.h"

#include "platform/http/http_error.h"
#include "utils/app_exception.h"

namespace {

// Without a second argument, the answer is plain application/json with no charset. Passing
// std::nullopt leaves the answer with no Content-Type at all, which the charset cases below depend
// on.
TransferAnswer json(std::string body, std::optional<std::string> contentType = std::string("application/json"))
{
    TransferAnswer answer;
    answer.body = std::move(body);
    answer.contentType = std::move(contentType);
    return answer;
}

// The body is the valid JSON "{}", so any failure can only come from the status code and never
// from parsing.
TransferAnswer statusAnswer(int code)
{
    TransferAnswer answer;
    answer.status = code;
    answer.body = "{}";
    return answer;
}

TEST_F(WifiSyncTest, PatientsComeInThePeersOrderWithTheirFileCounts)
{
    // The first patient has a count, the second an explicit null and the third no fileCount key.
    // The last two must both read as 0, and the phone's order must be kept.
    phone.setPatients(R"({"patients":[{"name":"Case 12","fileCount":4},{"name":"B","fileCount":null},{"name":"C"}]})");
    connectToPhone();

    const QList<WifiPatient> patients = runTask(client->listPatients());

    ASSERT_EQ(patients.size(), 3);
    EXPECT_EQ(patients[0].name, QStringLiteral("Case 12"));
    EXPECT_EQ(patients[0].fileCount, 4);
    EXPECT_EQ(patients[1].name, QStringLiteral("B"));
    EXPECT_EQ(patients[1].fileCount, 0);
    EXPECT_EQ(patients[2].fileCount, 0);
    EXPECT_EQ(phone.requests().back().target, "/api/patients");
}

TEST_F(WifiSyncTest, AbsentPatientsAndTreeAreEmpty)
{
    connectToPhone();
    // A missing key and an explicit null are both treated as an empty list, not as an error.
    for (const char *body : {"{}", R"({"patients":null})"}) {
        phone.setPatients(body);
        EXPECT_TRUE(runTask(client->listPatients()).isEmpty()) << body;
    }
    for (const char *body : {"{}", R"({"tree":null})"}) {
        phone.setTree(body);
        EXPECT_TRUE(runTask(client->getTree()).isEmpty()) << body;
    }
}

TEST_F(WifiSyncTest, NamesOutsideAsciiFollowTheAnswersCharset)
{
    connectToPhone();
    // Without a charset, text/plain and a missing Content-Type are decoded as ISO-8859-1. Each
    // UTF-8 multi-byte sequence therefore turns into two characters, and the expected names for
    // those rows spell out that doubling.
    const struct {
        const char *name;
        TransferAnswer answer;
        const char *patient; // UTF-8
    } cases[] = {
        {"UTF-8 JSON", json("{\"patients\":[{\"name\":\"J\xC3\xBCrgen\"}]}"), "J\xC3\xBCrgen"},
        {"windows-1252", json("{\"patients\":[{\"name\":\"J\xFCrgen \x80\"}]}", "application/json; charset=windows-1252"),
         "J\xC3\xBCrgen \xE2\x82\xAC"},
        {"UTF-8 sent as text/plain arrives altered", json("{\"patients\":[{\"name\":\"J\xC3\xBCrgen\"}]}", "text/plain"),
         "J\xC3\x83\xC2\xBCrgen"},
        {"UTF-8 without a Content-Type arrives altered", json("{\"patients\":[{\"name\":\"J\xC3\xBCrgen\"}]}", std::nullopt),
         "J\xC3\x83\xC2\xBCrgen"},
    };
    for (int i = 0; i < int(std::size(cases)); ++i) {
        // Each script counts its own matches: the newest one answers the next request.
        phone.script("GET", "/api/patients", cases[i].answer, 1);
        const QList<WifiPatient> patients = runTask(client->listPatients());
        ASSERT_EQ(patients.size(), 1) << cases[i].name;
        EXPECT_EQ(patients[0].name, QString::fromUtf8(cases[i].patient)) << cases[i].name;
    }
}

// The name serves both as the test-name suffix and as the printed label. The error text is
// compared after %1 is filled with the phone's origin.
struct BadList {
    const char *name;
    TransferAnswer answer;
    const char *error;   // "%1" is the origin
};

// Without this, gtest would print the row as raw bytes when a case fails.
void PrintTo(const BadList &c, std::ostream *out)
{
    *out << c.name;
}

class PatientListFailure : public WifiSyncTest, public ::testing::WithParamInterface<BadList> {};

TEST_P(PatientListFailure, IsLoggedAndPassedOn)
{
    // The capture starts before connecting, so every line of the failing request is seen. Exactly
    // one matching line must exist: the error is logged once, not at each layer.
    LogCapture log;
    connectToPhone();
    phone.script("GET", "/api/patients", GetParam().answer);

    const QString error = failureOf(client->listPatients());

    const QString expected = QString::fromUtf8(GetParam().error).arg(QStringLiteral("http://127.0.0.1:%1").arg(phone.port()));
    EXPECT_EQ(error, expected);
    EXPECT_EQ(log.linesContaining(QStringLiteral("Error listing patients: ") + expected).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Patients, PatientListFailure,
    ::testing::Values(
        BadList{"ServerError", statusAnswer(500), "Exception: Failed to list patients: 500"},
        BadList{"Redirect", statusAnswer(302), "Exception: Failed to list patients: 302"},
        BadList{"TopLevelArray", json("[]"), "Exception: The patient list is not a JSON object"},
        BadList{"PatientsNotAList", json(R"({"patients":{"name":"A"}})"), "Exception: \"patients\" is not a list"},
        BadList{"EntryNotAnObject", json(R"({"patients":["A"]})"), "Exception: A patient in the list is not an object"},
        BadList{"NameNotText", json(R"({"patients":[{"name":12}]})"),
                "Exception: A patient in the list has no text \"name\""},
        BadList{"NameMissing", json(R"({"patients":[{"fileCount":1}]})"),
                "Exception: A patient in the list has no text \"name\""},
        BadList{"InvalidUtf8", json("{\"patients\":[{\"name\":\"\xFF\"}]}", "application/json; charset=utf-8"),
                "Exception: The answer is not valid utf-8 text"},
        BadList{"UnknownCharset", json(R"({"patients":[]})", "application/json; charset=x-martian"),
                "Exception: Unknown charset \"x-martian\" in the answer"}),
    [](const auto &info) { return std::string(info.param.name); });

class TreeFailure : public WifiSyncTest, public ::testing::WithParamInterface<BadList> {};

TEST_P(TreeFailure, IsLoggedAndPassedOn)
{
    LogCapture log;
    // Only a silent phone is waited for briefly: a large answer from a busy
    // phone has pauses of its own.
    if (GetParam().answer.stallAfterHeaders) {
        // Only the stalling row gets a client with a short 400 ms inactivity limit; every other
        // row keeps the fixture's client.
        WifiSyncTimeouts timeouts = quickTimeouts();
        timeouts.inactivity = 400ms;
        // The client is replaced before connectToPhone, so the new client is the one that gets
        // connected.
        client = makeClient(timeouts);
    }
    connectToPhone();
    phone.script("GET", "/api/tree", GetParam().answer);

    const QString error = failureOf(client->getTree());
    // The client has already given up at this point; this lets the phone let go of any answer it
    // is still holding back.
    phone.releaseHeld();

    const QString expected = QString::fromUtf8(GetParam().error).arg(QStringLiteral("http://127.0.0.1:%1").arg(phone.port()));
    EXPECT_EQ(error, expected);
    EXPECT_EQ(log.linesContaining(QStringLiteral("Error getting tree: ") + expected).size(), 1);
}

// Wraps an empty object in the given number of subfolder lists. For example, nested(1) gives
// {"tree":{"subfolders":[{}]}}. The TooDeep row uses 600 levels so that parsing fails on depth
// alone.
std::string nested(int levels)
{
    std::string body = R"({"tree":)";
    for (int i = 0; i < levels; ++i)
        body += R"({"subfolders":[)";
    body += "{}";
    for (int i = 0; i < levels; ++i)
        body += "]}";
    return body + "}";
}

// No body is given, only a declared size one byte past WifiSyncProtocol::maxJsonBytes. The size
// check alone must reject it.
TransferAnswer oversized()
{
    TransferAnswer answer;
    answer.syntheticSize = WifiSyncProtocol::maxJsonBytes + 1;
    return answer;
}

// The tree here is valid, so the only way it can fail is the inactivity timeout. Its expected text
// is the transport's own wording, with no "Exception:" prefix.
TransferAnswer silentAfterHeaders()
{
    TransferAnswer answer = json(R"({"tree":{}})");
    answer.stallAfterHeaders = true;
    return answer;
}

INSTANTIATE_TEST_SUITE_P(
    Tree, TreeFailure,
    ::testing::Values(BadList{"NotFound", statusAnswer(404), "Exception: Failed to get tree: 404"},
                      BadList{"TreeNotAnObject", json(R"({"tree":5})"), "Exception: \"tree\" is not an object"},
                      BadList{"TopLevelArray", json(R"([{"tree":{}}])"), "Exception: The tree answer is not a JSON object"},
                      BadList{"TooDeep", json(nested(600)), "Exception: The answer is not JSON: too deeply nested document"},
                      BadList{"LargerThan64MiB", oversized(), "Exception: The answer is larger than 64 MiB"},
                      BadList{"SilentPeer", silentAfterHeaders(), "The request to the server for tree failed: timed out"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(WifiSyncTest, ListsNeedAConnectionAndSendNothingWithout)
{
    // Each operation is wrapped to return Task<void>, so that one failureOf call covers all four,
    // whatever their result types.
    const struct {
        const char *name;
        std::function<QCoro::Task<void>()> run;
    } operations[] = {
        {"listPatients", [&] { return discardResult(client->listPatients()); }},
        {"getTree", [&] { return discardResult(client->getTree()); }},
        {"syncToLocal", [&] { return discardResult(client->syncToLocal(true, destination(), {QString()})); }},
        {"downloadFile", [&] { return discardResult(client->downloadFile(true, local(QStringLiteral("a")), QStringLiteral("a"))); }},
    };
    for (const auto &operation : operations)
        EXPECT_EQ(failureOf(operation.run()), QStringLiteral("Exception: Not connected")) << operation.name;
    // confirmReceipt is run separately from the failing operations. The two checks after it cover
    // it too: nothing reached the phone and no status was reported.
    runTask(client->confirmReceipt(QStringLiteral("a")));
    EXPECT_EQ(phone.requestCount(), 0u);
    EXPECT_TRUE(statuses.isEmpty());
}

} // namespace
