/*
 * Checks that parseJson, which may take a large text either split around one big array or in a
 * single pass, always gives the same value, key order and dump as one nlohmann parse of the whole
 * text. Each row builds a text over 256 KiB from records, states whether it is valid JSON, and
 * names the route parseJson must report through its out-parameter. Further tests cover small texts
 * and running on the Qt thread pool: once inside a job on a one-thread pool, and once on the
 * calling thread while BusyPool holds every pool thread.
 */
#include "model/json_parse.h"

#include "support/busy_pool.h"
#include "support/wait_bounds.h"

#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

// Records whose strings hold the brackets, commas, quotes and escapes that a
// scan of the structure must step over; enough of them (over 256 KiB) that
// the text is parsed in pieces.
std::string records(int count)
{
    std::string text;
    // Every seventh element gets spaces and a newline around its comma, so the scan must allow
    // whitespace between elements, not just bare commas.
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += i % 7 == 0 ? " ,\n " : ",";
        // The name string has an escaped quote, brackets, a brace pair and an escaped backslash
        // just before its closing quote. The note has unicode escapes and a raw multi-byte
        // character. The tags and nested members add nested arrays and objects, including a string
        // that is only a closing bracket.
        text += R"({"id":)" + std::to_string(i)
            + R"(,"name":"Anna \"Lopez\" [)" + std::to_string(i) + R"(], {x}\\","note":"\u00e9 \u005b é ,]}",)"
            + R"("tags":[1,-2.5e3,{"a":null,"b":[true,false]}],"empty":[],"nested":{"k":[{"l":"]"}]}})";
    }
    return text;
}

// 3000 records. answer puts them as the "data" array of an object whose "meta" member comes first,
// the shape of a list response.
const std::string list = records(3000);
const std::string answer = R"({"meta":{"status":200,"message":"Patients fetched successfully"},"data":[)" + list + "]}";

// Only the first occurrence is replaced. For example, "}},{" first appears where record 0 ends and
// record 1 begins, so the "missing comma" rows break the text between the first two elements.
std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// isJson is what a whole parse of the text must report, and the test asserts it so a mislabelled
// row fails at once. text is a function so each large string is built only when its row runs.
struct ParseCase {
    const char *name;
    std::function<std::string()> text;
    bool isJson;
    // The way the text must be taken: the split rows prove the scan found
    // the array, so a fault in it cannot hide behind the whole parse.
    JsonParseRoute route;
};

void PrintTo(const ParseCase &row, std::ostream *out) { *out << row.name; }

class ParseJsonTest : public ::testing::TestWithParam<ParseCase> {};

// Whatever the text, the value is the one a parse of the whole text gives,
// keys in their order.
TEST_P(ParseJsonTest, GivesWhatTheWholeParseGives)
{
    const std::string text = GetParam().text();
    // This guarantees every row is large enough that splitting is possible, so a whole route is a
    // choice made by parseJson and not forced by size.
    ASSERT_GT(text.size(), 256u * 1024);
    // Passing false makes nlohmann return a discarded value instead of throwing, the same signal
    // parseJson's result is compared with.
    const Json whole = Json::parse(text.begin(), text.end(), nullptr, false);
    ASSERT_EQ(!whole.is_discarded(), GetParam().isJson) << "the case's text is not what it says";
    // route starts as the opposite of the expected value, so the check below fails unless
    // parseJson actually writes it.
    JsonParseRoute route = GetParam().route == JsonParseRoute::split ? JsonParseRoute::whole : JsonParseRoute::split;
    const Json parsed = parseJson(text, &route);
    EXPECT_EQ(route, GetParam().route);
    ASSERT_EQ(parsed.is_discarded(), whole.is_discarded());
    if (!whole.is_discarded()) {
        EXPECT_EQ(parsed, whole);
        // Comparing dump as well as operator== pins the exact output text, including key order and
        // number formatting.
        EXPECT_EQ(parsed.dump(), whole.dump());
    }
}

constexpr JsonParseRoute split = JsonParseRoute::split;
constexpr JsonParseRoute whole = JsonParseRoute::whole;

// Invalid texts appear on both routes, and in each case the split parse must reach the same
// discarded result as the whole parse. Repeated or escaped "data" keys expect the whole route. The
// NUL row builds its string with an explicit length of 6, because a plain char pointer would stop
// at the NUL byte.
INSTANTIATE_TEST_SUITE_P(Texts, ParseJsonTest,
    ::testing::Values(
        ParseCase{"list answer", [] { return answer; }, true, split},
        ParseCase{"top-level array", [] { return " [ " + list + " ]\n"; }, true, split},
        ParseCase{"byte order mark first", [] { return "\xEF\xBB\xBF" + answer; }, true, split},
        ParseCase{"empty arrays beside the large one", [] { return R"({"first":[],"data":[)" + list + R"(],"last":[]})"; }, true, split},
        ParseCase{"repeated key: the later value counts",
            [] { return R"({"data":[1,2],"data":[)" + list + "]}"; }, true, whole},
        ParseCase{"repeated key: the earlier one is the large one",
            [] { return R"({"data":[)" + list + R"(],"data":[1,2]})"; }, true, whole},
        ParseCase{"escaped key", [] { return R"({"d\u0061ta":[)" + list + "]}"; }, true, whole},
        ParseCase{"escaped twin of the key after it", [] { return R"({"data":[)" + list + R"(],"d\u0061ta":[]})"; }, true, whole},
        ParseCase{"key text in a value", [] { return R"({"a":"data","data":[)" + list + "]}"; }, true, split},
        ParseCase{"string ending in an escaped backslash before an element's comma",
            [] { return R"({"data":["a\\",)" + list + R"(,"\\\\",7]})"; }, true, split},
        ParseCase{"NUL byte inside an element",
            [] { return "[" + list + std::string(",7\0xx,", 6) + list + "]"; }, false, whole},
        ParseCase{"missing comma between elements", [] { return replaced(answer, "}},{", "}}{"); }, false, split},
        ParseCase{"two values in one element", [] { return replaced(answer, "}},{", "}} 1,{"); }, false, split},
        ParseCase{"empty element", [] { return replaced(answer, "}},{", "}},,{"); }, false, whole},
        ParseCase{"trailing comma", [] { return answer.substr(0, answer.size() - 2) + ",]}"; }, false, whole},
        ParseCase{"bracket closed by a brace", [] { return replaced(answer, "[true,false]", "[true,false}"); }, false, whole},
        ParseCase{"unterminated string in an element",
            [] { return replaced(answer, R"("tags")", R"("tags)"); }, false, whole},
        ParseCase{"byte order mark after a comma", [] { return replaced(answer, "}},{", "}},\xEF\xBB\xBF{"); }, false, whole},
        ParseCase{"raw line break in a string", [] { return replaced(answer, "{x}", "{\n}"); }, false, split},
        ParseCase{"text after the object", [] { return answer + " {}"; }, false, split},
        ParseCase{"object never closed", [] { return answer.substr(0, answer.size() - 1); }, false, split},
        ParseCase{"rest around the array is not JSON", [] { return replaced(answer, R"("status":200)", R"("status":)"); }, false, split}));

TEST(ParseJson, SmallTextIsParsedWhole)
{
    // Texts this small are always parsed in one pass. A valid text equals Json::parse, an empty
    // array element gives a discarded value, and an empty QByteArray gives a discarded value
    // rather than throwing.
    EXPECT_EQ(parseJson(std::string_view(R"({"data":[1,2,3]})")), Json::parse(R"({"data":[1,2,3]})"));
    EXPECT_TRUE(parseJson(std::string_view("{\"data\":[1,,3]}")).is_discarded());
    EXPECT_TRUE(parseJson(QByteArray()).is_discarded());
}

// The offline records file is read and parsed in a pool job; a machine of
// one CPU gives the pool one thread.
TEST(ParseJsonOnThePool, ALargeListEndsInsideAPoolJobOnAPoolOfOneThread)
{
    // The pool is limited to one thread for this scope, so the parse job is the only pool thread.
    // qWaitFor keeps the event loop running and gives up after workTimeoutMs, which makes a hang
    // fail the assertion instead of blocking the run.
    const PoolLimit oneThread(1);
    QFuture<Json> job = QtConcurrent::run([] { return parseJson(answer); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return job.isFinished(); }, workTimeoutMs));
    EXPECT_EQ(job.result().at("data").size(), 3000u);
}

TEST(ParseJsonOnThePool, ALargeListIsParsedByTheCallerWhileEveryPoolThreadIsBusy)
{
    // With every pool thread held, a parse that needed pool workers could not finish. Route split,
    // together with the hold still being in place afterwards, shows the pieces were parsed on the
    // calling thread.
    BusyPool busy;
    ASSERT_TRUE(busy.holdsEveryThread());
    JsonParseRoute route = JsonParseRoute::whole;
    const Json parsed = parseJson(answer, &route);
    // Parsed before the pool's threads give up their hold.
    EXPECT_TRUE(busy.holdsEveryThread());
    EXPECT_EQ(route, JsonParseRoute::split);
    EXPECT_EQ(parsed.at("data").size(), 3000u);
}

} // namespace
