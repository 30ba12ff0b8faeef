/*
 * Tests the client's folder listing against the fake store. A listing follows page tokens until
 * the last page and merges prefixes and items from all pages. It fails as a whole when any page
 * fails. It lists one level under a path, leaving out names it cannot address, and treats a
 * trailing slash or a missing folder gracefully.
 */
#include "support/run_task.h"
#include "firebase/storage_fixture.h"
#include "platform/http/http_error.h"

namespace {

TEST_F(StorageTest, ListingFollowsPagesUntilTheLastOne)
{
    // 2500 files f0000 to f2499; the four-digit padding makes name order match numeric order.
    for (int i = 0; i < 2500; ++i)
        server.putObject(QStringLiteral("42/Anna/f%1.pdf").arg(i, 4, 10, QLatin1Char('0')).toStdString(), "x");
    // .keep directly under the folder is an item, while .keep under Scans yields only the Scans
    // prefix.
    server.putObject("42/Anna/.keep", "");
    server.putObject("42/Anna/Scans/.keep", "");
    server.putObject("42/Anna/Notes/a.txt", "a");
    // Annabel shares the text 42/Anna but not the folder, so the trailing slash in the prefix
    // parameter keeps it out.
    server.putObject("42/Annabel/other.pdf", "b");

    const StorageListing listing = runTask(client->list(QStringLiteral("42/Anna")));

    EXPECT_EQ(listing.prefixes, QStringList({"42/Anna/Notes", "42/Anna/Scans"}));
    ASSERT_EQ(listing.items.size(), 2501);
    // Items come sorted by name, so .keep precedes f0000.pdf.
    EXPECT_EQ(listing.items.first(), "42/Anna/.keep");
    EXPECT_EQ(listing.items.last(), "42/Anna/f2499.pdf");
    QStringList unique = listing.items;
    // removeDuplicates returns how many it dropped; zero means no entry appeared on two pages.
    EXPECT_EQ(unique.removeDuplicates(), 0);

    // 2503 entries at 1000 a page.
    const auto pages = requestsOf("GET");
    // 2500 files, .keep and two prefixes make 2503 entries, which need three GET requests; only
    // the first has no pageToken.
    ASSERT_EQ(pages.size(), 3u);
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].params.count("prefix"), 1u);
        EXPECT_EQ(pages[i].params.count("delimiter"), 1u);
        EXPECT_EQ(pages[i].params.count("pageToken"), i == 0 ? 0u : 1u);
        if (pages[i].params.count("prefix")) {
            EXPECT_EQ(pages[i].params.find("prefix")->second, "42/Anna/");
            EXPECT_EQ(pages[i].params.find("delimiter")->second, "/");
        }
    }
    // The fake's tokens hold "+", "/" and "=": they arrived as issued.
    ASSERT_TRUE(pages[1].params.count("pageToken"));
    // The server sees the token decoded, so finding its +, / and = intact shows the client encoded
    // them rather than sending them raw.
    const std::string token = pages[1].params.find("pageToken")->second;
    EXPECT_NE(token.find_first_of("+"), std::string::npos);
    EXPECT_NE(token.find_first_of("/"), std::string::npos);
    EXPECT_NE(token.find_first_of("="), std::string::npos);
}

TEST_F(StorageTest, ListingFailsWhenALaterPageFails)
{
    for (int i = 0; i < 5; ++i)
        server.putObject("42/A/f" + std::to_string(i), "x");
    // Two entries per page, so five files need three pages, and nth = 2 fails the second page
    // request.
    server.setPageSize(2);
    server.addFault(FakeFault{.method = "GET", .pathPattern = "/v0/b/test-bucket/o", .nth = 2, .status = 503,
                              .body = R"({"error":{"code":503,"message":"Service Unavailable"}})"});

    // The entries from the first page are not returned; the whole listing fails with the 503.
    const HttpError failure = awaitFailure<HttpError>(client->list(QStringLiteral("42/A")));
    EXPECT_EQ(failure.status(), 503);
}

struct ListingCase {
    const char *name;
    std::vector<std::string> objects;
    QString path;
    QStringList prefixes;
    QStringList items;
};

void PrintTo(const ListingCase &c, std::ostream *out)
{
    *out << c.name;
}

class ListingTable : public StorageTableTest<ListingCase> {};

TEST_P(ListingTable, ListsOneLevel)
{
    const ListingCase &c = GetParam();
    for (const std::string &object : c.objects)
        server.putObject(object, "x");
    // Small pages so that prefixes and items are split across pages too.
    server.setPageSize(2);

    const StorageListing listing = runTask(client->list(c.path));
    EXPECT_EQ(listing.prefixes, c.prefixes);
    EXPECT_EQ(listing.items, c.items);
}

INSTANTIATE_TEST_SUITE_P(
    Storage, ListingTable,
    ::testing::Values(
        ListingCase{"Root", {"top.txt", "42/.keep", "42/A/.keep", "7/x"}, "", {"42", "7"}, {"top.txt"}},
        ListingCase{"Nested",
                    {"42/A/.keep", "42/A/S/.keep", "42/A/S/T/x", "42/A/b.pdf", "42/A/c.pdf", "42/AB/z"},
                    "42/A",
                    {"42/A/S"},
                    {"42/A/.keep", "42/A/b.pdf", "42/A/c.pdf"}},
        ListingCase{"TrailingSlashIsTheSameFolder", {"42/A/b.pdf", "42/A/S/x"}, "42/A/", {"42/A/S"}, {"42/A/b.pdf"}},
        ListingCase{"UnaddressableNamesLeftOut",
                    {"42/A/", "42/A//x", "42/A/ok.pdf", "42/A/S//y", "42/A/S/z"},
                    "42/A",
                    {"42/A/S"},
                    {"42/A/ok.pdf"}},
        ListingCase{"MissingFolderIsEmpty", {"42/A/b.pdf"}, "42/Nobody", {}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
