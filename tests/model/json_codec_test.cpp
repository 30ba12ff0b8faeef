/*
 * Checks JsonCodec's per-type decoding rules through decodeValue, which places a JSON fragment
 * under the key "v", decodes it as a required field of one C++ type and encodes the result back.
 * Each table row therefore compares either the re-encoded text or the failure's kind and message,
 * whose path ("v", "v[1]") comes from the wrapping key and the list index. The long-list rows
 * cover arrays big enough to be decoded in chunks. Two plain tests cover optional against required
 * keys and the round trip of times through formatTime and parseTime.
 */
#include "model/json_codec.h"
#include "model/model_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

using namespace ModelTest;

namespace {

// Json::parse runs outside the lambda, so a fragment that is not valid JSON throws straight out of
// the test instead of becoming an Outcome. Only DecodeError and FormatError raised while decoding
// are turned into failure outcomes.
template <typename T>
Outcome decodeValue(const std::string &text)
{
    // Wrapped in an object so that the failure names the key.
    const Json object = Json::parse("{\"v\": " + text + "}");
    return outcomeOf([&] { return JsonCodec::encode(JsonCodec::requiredField<T>(object, "v")); });
}

// One row of the value table. decode is one of the decodeValue instantiations below, input is the
// fragment placed under "v", and expected is the outcome. name is both printed by PrintTo and used
// as the generated test name, so it must be unique and made only of letters, digits and
// underscores.
struct ValueCase {
    const char *name;
    Outcome (*decode)(const std::string &);
    std::string input;
    Outcome expected;
};

// gtest calls this to show a parameter in failure output; printing only the name keeps the
// function pointer and the expected Outcome out of the message.
void PrintTo(const ValueCase &row, std::ostream *out) { *out << row.name; }

class JsonValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(JsonValueTest, DecodesOrFailsAsTheRuleSays)
{
    const ValueCase &row = GetParam();
    EXPECT_EQ(row.decode(row.input), row.expected);
}

// Each alias has the signature of ValueCase::decode, so a row picks its target type by name: Int
// decodes as qint64, IntList as a list of qint64, and so on.
const auto Int = decodeValue<qint64>;
const auto Text = decodeValue<QString>;
const auto Bool = decodeValue<bool>;
const auto Time = decodeValue<QDateTime>;
const auto IntList = decodeValue<QList<qint64>>;

// The text must be exactly what dump writes back, which is compact. For example, the input "[1, 2,
// 3]" expects ok("[1,2,3]").
Outcome ok(std::string text) { return decoded(std::move(text)); }

// A list long enough to be decoded in chunks side by side; the elements at
// `texts` are strings, the others integers.
std::string longList(std::initializer_list<int> texts, bool spaced = true)
{
    std::string list = "[";
    // Element i is its own index unless i is in texts, in which case it is the string "x". For
    // example, longList({700, 130}) holds 129, "x", 131, then later 699, "x", 701. With spaced
    // false the separators match dump's compact output, so longList({}, false) is the expected
    // re-encoding of longList({}).
    for (int i = 0; i < 1000; ++i) {
        if (i > 0)
            list += spaced ? ", " : ",";
        list += std::find(texts.begin(), texts.end(), i) != texts.end() ? "\"x\"" : std::to_string(i);
    }
    return list + "]";
}

// The integer rows show that the rule looks at the number's form and not its value: 1.0 and 1e3
// are refused although they are whole. 9007199254740993 cannot be held exactly by a double, so its
// row proves integers stay 64-bit, and one past the int64 maximum gets its own "out of range"
// message. In the time rows, digits beyond milliseconds are cut (.123456789 becomes .123), an
// offset is moved to UTC (10:30 at +05:30 gives 05:00Z), and a time with no zone is written back
// with no Z.
INSTANTIATE_TEST_SUITE_P(
    Rules, JsonValueTest,
    ::testing::Values(
        ValueCase{"IntegerPlain", Int, "42", ok("42")},
        ValueCase{"IntegerNegative", Int, "-7", ok("-7")},
        ValueCase{"IntegerBeyondDoublePrecision", Int, "9007199254740993", ok("9007199254740993")},
        ValueCase{"IntegerInt64Max", Int, "9223372036854775807", ok("9223372036854775807")},
        ValueCase{"IntegerInt64Min", Int, "-9223372036854775808", ok("-9223372036854775808")},
        ValueCase{"IntegerAboveInt64Max", Int, "9223372036854775808", typeError("v: integer out of range")},
        ValueCase{"IntegerWithZeroFraction", Int, "1.0", typeError("v: expected an integer")},
        ValueCase{"IntegerWithFraction", Int, "1.5", typeError("v: expected an integer")},
        ValueCase{"IntegerInExponentForm", Int, "1e3", typeError("v: expected an integer")},
        ValueCase{"IntegerAsText", Int, "\"42\"", typeError("v: expected an integer")},
        ValueCase{"IntegerAsBoolean", Int, "true", typeError("v: expected an integer")},
        ValueCase{"RequiredNull", Int, "null", typeError("v: required value is null")},
        ValueCase{"TextUnicodeAndQuotes", Text, R"("Zo\u00eb \"O'Brien\"")", ok(R"("Zoë \"O'Brien\"")")},
        ValueCase{"TextEmpty", Text, "\"\"", ok("\"\"")},
        ValueCase{"TextAsNumber", Text, "5", typeError("v: expected a string")},
        ValueCase{"TextAsObject", Text, "{}", typeError("v: expected a string")},
        ValueCase{"BooleanFalse", Bool, "false", ok("false")},
        ValueCase{"BooleanAsText", Bool, "\"true\"", typeError("v: expected a boolean")},
        ValueCase{"BooleanAsNumber", Bool, "1", typeError("v: expected a boolean")},
        ValueCase{"TimeUtc", Time, "\"2024-01-15T10:30:00Z\"", ok("\"2024-01-15T10:30:00.000Z\"")},
        ValueCase{"TimeUtcWithMilliseconds", Time, "\"2024-01-15T10:30:00.123Z\"", ok("\"2024-01-15T10:30:00.123Z\"")},
        ValueCase{"TimeNineFractionDigits", Time, "\"2024-01-15T10:30:00.123456789Z\"",
                  ok("\"2024-01-15T10:30:00.123Z\"")},
        ValueCase{"TimeWithOffsetBecomesUtc", Time, "\"2024-01-15T10:30:00+05:30\"",
                  ok("\"2024-01-15T05:00:00.000Z\"")},
        ValueCase{"TimeLocalKeepsNoZone", Time, "\"2024-01-15T10:30:00\"", ok("\"2024-01-15T10:30:00.000\"")},
        ValueCase{"TimeImpossibleDate", Time, "\"2024-13-45T10:00:00Z\"",
                  formatError("v: not an ISO-8601 date-time")},
        ValueCase{"TimeEmptyText", Time, "\"\"", formatError("v: not an ISO-8601 date-time")},
        ValueCase{"TimeWords", Time, "\"yesterday\"", formatError("v: not an ISO-8601 date-time")},
        ValueCase{"TimeAsNumber", Time, "1705314600000", typeError("v: expected a string")},
        ValueCase{"ListOfIntegers", IntList, "[1, 2, 3]", ok("[1,2,3]")},
        ValueCase{"ListEmpty", IntList, "[]", ok("[]")},
        ValueCase{"ListElementOfWrongType", IntList, "[1, \"2\"]", typeError("v[1]: expected an integer")},
        ValueCase{"ListAsObject", IntList, "{}", typeError("v: expected an array")},
        ValueCase{"LongList", IntList, longList({}), ok(longList({}, false))},
        // The failure named is the one a decode in order meets first,
        // whichever chunk is done first.
        ValueCase{"LongListBadInTwoChunks", IntList, longList({700, 130}), typeError("v[130]: expected an integer")},
        ValueCase{"LongListBadTwiceInOneChunk", IntList, longList({999, 310, 300}),
                  typeError("v[300]: expected an integer")}),
    [](const auto &info) { return std::string(info.param.name); });

// A missing key and a key holding JSON null both give std::nullopt from optionalField.
// requiredField throws DecodeError instead, with path() holding the bare key and what() adding ":
// " and the reason.
TEST(JsonCodecTest, OptionalKeyAbsentOrNullGivesNoValueAndRequiredKeyMustExist)
{
    const Json object = Json::parse(R"({"present": 3, "null": null})");
    EXPECT_EQ(JsonCodec::optionalField<qint64>(object, "present"), 3);
    EXPECT_EQ(JsonCodec::optionalField<qint64>(object, "null"), std::nullopt);
    EXPECT_EQ(JsonCodec::optionalField<qint64>(object, "absent"), std::nullopt);
    // FAIL only runs if no exception is thrown. Because only DecodeError is caught, any other
    // exception type escapes and also fails the test.
    try {
        JsonCodec::requiredField<qint64>(object, "absent");
        FAIL() << "a missing required key must fail";
    } catch (const DecodeError &error) {
        EXPECT_EQ(error.path(), "absent");
        EXPECT_STREQ(error.what(), "absent: required key is missing");
    }
}

// A leap day at 999 milliseconds checks date validity and millisecond precision together. The
// second expectation proves parseTime reads back exactly what formatTime writes.
TEST(JsonCodecTest, FormattedTimesParseBackToTheSameInstant)
{
    const QDateTime utc = QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999), Qt::UTC);
    EXPECT_EQ(JsonCodec::formatTime(utc), "2024-02-29T23:59:59.999Z");
    EXPECT_EQ(JsonCodec::parseTime(JsonCodec::formatTime(utc)), utc);

    // 01:00 at one hour ahead of UTC (3600 seconds) is midnight UTC, so formatTime converts to UTC
    // before writing. A default-constructed, invalid QDateTime encodes as JSON null.
    const QDateTime offset = QDateTime(QDate(2024, 1, 1), QTime(1, 0), Qt::OffsetFromUTC, 3600);
    EXPECT_EQ(JsonCodec::formatTime(offset), "2024-01-01T00:00:00.000Z");
    EXPECT_EQ(JsonCodec::encode(QDateTime()), Json());
}

} // namespace
