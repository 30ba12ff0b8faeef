#include "support/fake_http_server.h"
#include "support/run_task.h"
#include "support/static_credentials.h"

#include "platform/firebase/firebase_storage_client.h"

#include <QTest>

#include <chrono>
#include <vector>

namespace {

// Reads of a store whose answer for "42/A/o00" breaks off after a few bytes:
// the connection closes once `heldReads` other reads are held on the server,
// so each of those is on a connection of its own when it breaks.
class BreakingStore : public FakeHttpServer {
public:
    explicit BreakingStore(int heldReads)
    {
        route("GET", R"(/v0/b/([^/]+)/o/(.+))", [this, heldReads](const httplib::Request &request,
                                                                   httplib::Response &response) {
            const std::string name = request.matches[2];
            if (name != "42/A/o00") {
                response.set_content("object " + name.substr(name.size() - 2), "application/octet-stream");
                return;
            }
            response.set_content_provider(100, "application/octet-stream",
                                          [this, heldReads](size_t offset, size_t, httplib::DataSink &sink) {
                                              if (offset > 0) {
                                                  waitUntilHeld(heldReads, std::chrono::seconds(30));
                                                  return false;
                                              }
                                              return sink.write("obje", 4);
                                          });
        });
        start();
    }
};

// Qt fails every request that waits for a connection of a network manager
// when another connection of that manager breaks. With more reads under way
// than one manager opens connections to a host, a broken answer must still
// fail its own read only.
TEST(StorageConnections, ABrokenConnectionFailsOnlyItsOwnRead)
{
    constexpr int count = 14;
    BreakingStore server(count - 1);
    StaticCredentials credentials(QStringLiteral("tok"));
    FirebaseStorageClient client(QUrl(server.origin()), QStringLiteral("test-bucket"), &credentials);
    server.addFault({.method = "GET", .pathPattern = R"(.*o(0[1-9]|1[0-3]))", .hold = true});

    std::vector<QCoro::Task<taskRun::Outcome<QByteArray>>> reads;
    for (int i = 0; i < count; ++i)
        reads.push_back(taskRun::settle(client.downloadBytes(QStringLiteral("42/A/o%1").arg(i, 2, 10, QLatin1Char('0')), 1024)));
    // The others are answered only once the broken read has failed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reads[0].isReady(); }, 30000));
    server.releaseHeld();

    for (int i = 0; i < count; ++i) {
        const taskRun::Outcome<QByteArray> outcome = QCoro::waitFor(reads[size_t(i)]);
        EXPECT_EQ(outcome.failure != nullptr, i == 0) << "read " << i;
        if (!outcome.failure) {
            EXPECT_EQ(*outcome.value, QByteArray("object ") + QByteArray::number(i).rightJustified(2, '0')) << "read " << i;
        }
    }
}

} // namespace
