/*
 * Tests the pure path and text helpers of StorageLayout and the on-disk behaviour of MetaJsonFile.
 * Parameterised suites run each TextCase or JoinCase row through one assertion. caseName and
 * PrintTo label every row by its name field. The MetaJson fixture gives each test a fresh
 * temporary directory and points a MetaJsonFile at it. Its write and content helpers seed and read
 * meta.filePath() directly, not through the class under test, so tests can set up raw bytes and
 * check the exact serialised output.
 */
#include "controller/meta_json_file.h"
#include "controller/storage_layout.h"

#include "utils/app_exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using json = nlohmann::ordered_json;

// One row of a string-mapping suite: name labels the generated test, input goes to the helper and
// expected is its exact result.
struct TextCase {
    const char *name;
    QString input;
    QString expected;
};

// Lets gtest print a failing row by its name instead of dumping the QString fields.
void PrintTo(const TextCase &text, std::ostream *out)
{
    *out << text.name;
}

// Name generator shared by every parameterised suite here, so row names must be unique within a
// suite and usable as gtest test names.
auto caseName = [](const auto &info) { return std::string(info.param.name); };

class RecordFolderName : public ::testing::TestWithParam<TextCase> {};

TEST_P(RecordFolderName, IsTrimmedWithSlashesReplaced)
{
    EXPECT_EQ(StorageLayout::recordFolderName(GetParam().input), GetParam().expected);
    // The rule is stable: a folder name maps to itself.
    EXPECT_EQ(StorageLayout::recordFolderName(GetParam().expected), GetParam().expected);
}

// Only leading and trailing whitespace is trimmed, and both '/' and '\\' become '_', so ' A/B\\C '
// gives 'A_B_C'; inner blanks, '.' and '#' stay.
INSTANTIATE_TEST_SUITE_P(
    Names, RecordFolderName,
    ::testing::Values(TextCase{"Plain", QStringLiteral("Anna"), QStringLiteral("Anna")},
                      TextCase{"BlanksAndSlashes", QStringLiteral(" A/B\\C "), QStringLiteral("A_B_C")},
                      TextCase{"InnerBlanksStay", QStringLiteral("\tAnna  Maria\n"), QStringLiteral("Anna  Maria")},
                      TextCase{"OnlySlashes", QStringLiteral("//"), QStringLiteral("__")},
                      TextCase{"DotsStay", QStringLiteral("a.b#c"), QStringLiteral("a.b#c")}),
    caseName);

TEST(StorageLayout, RecordFolderPaths)
{
    // The id and the cleaned name are joined with one slash: ' Anna/B ' becomes 'Anna_B', giving
    // '42/Anna_B'.
    EXPECT_EQ(StorageLayout::recordFolderPath(QStringLiteral("42"), QStringLiteral(" Anna/B ")), QStringLiteral("42/Anna_B"));
    // The folder the rule gives for a stored id read as a typed name.
    EXPECT_EQ(StorageLayout::recordFolderPathOf(QStringLiteral("42/ Anna/B ")), QStringLiteral("42/Anna_B"));
    // An already cleaned id passes through unchanged, and an id with no slash yields just that id.
    EXPECT_EQ(StorageLayout::recordFolderPathOf(QStringLiteral("42/Anna_B")), QStringLiteral("42/Anna_B"));
    EXPECT_EQ(StorageLayout::recordFolderPathOf(QStringLiteral("42")), QStringLiteral("42"));
    EXPECT_EQ(StorageLayout::markerPath(QStringLiteral("42/Anna")), QStringLiteral("42/Anna/.keep"));
}

class SafeKey : public ::testing::TestWithParam<TextCase> {};

TEST_P(SafeKey, ReplacesTheCharactersTheIndexRefuses)
{
    // _safeKey maps '/', '\\', '.', '#', '$', '[' and ']' to '_', so 'a/b\\c.d#e$f[g]h' becomes
    // 'a_b_c_d_e_f_g_h'; letters such as 'Ä', '-', blanks and '%' stay.
    EXPECT_EQ(StorageLayout::_safeKey(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SafeKey,
    ::testing::Values(TextCase{"SubFolder", QStringLiteral("42/Anna/Scans"), QStringLiteral("42_Anna_Scans")},
                      TextCase{"Hash", QStringLiteral("42/Anna/X#1"), QStringLiteral("42_Anna_X_1")},
                      TextCase{"AllOfThem", QStringLiteral("a/b\\c.d#e$f[g]h"), QStringLiteral("a_b_c_d_e_f_g_h")},
                      TextCase{"OthersStay", QStringLiteral("42/Ä-b c%"), QStringLiteral("42_Ä-b c%")}),
    caseName);

TEST(StorageLayout, Markers)
{
    // The subFolder marker is a single zero byte typed text/plain, while the other two kinds carry
    // an empty but non-null byte array and no content type.
    const auto subFolder = StorageLayout::marker(StorageLayout::MarkerKind::subFolder);
    EXPECT_EQ(subFolder.bytes, QByteArray(1, '\0'));
    EXPECT_EQ(subFolder.contentType, QStringLiteral("text/plain"));
    for (const auto kind : {StorageLayout::MarkerKind::doctorRoot, StorageLayout::MarkerKind::recordFolder}) {
        const auto marker = StorageLayout::marker(kind);
        EXPECT_TRUE(marker.bytes.isEmpty());
        EXPECT_FALSE(marker.bytes.isNull());
        EXPECT_TRUE(marker.contentType.isEmpty());
    }
}

TEST(StorageLayout, IsoTimes)
{
    // A fixed local time with 120 ms; the second argument of isoTime adds three more digits,
    // zero-padded, so 7 gives '120007'.
    const QDateTime time(QDate(2024, 3, 5), QTime(14, 7, 9, 120));
    EXPECT_EQ(StorageLayout::isoTime(time), QStringLiteral("2024-03-05T14:07:09.120"));
    EXPECT_EQ(StorageLayout::isoTime(time, 456), QStringLiteral("2024-03-05T14:07:09.120456"));
    EXPECT_EQ(StorageLayout::isoTime(time, 7), QStringLiteral("2024-03-05T14:07:09.120007"));
    // Years below 1000 are padded to four digits, and a time without milliseconds shows '.000'.
    EXPECT_EQ(StorageLayout::isoTime(QDateTime(QDate(987, 1, 2), QTime(3, 4, 5))), QStringLiteral("0987-01-02T03:04:05.000"));
    const QString now = StorageLayout::isoTimeNow();
    // isoTimeNow may come with or without the microsecond digits, so 23 or 26 characters. Only the
    // first 23 are parsed, and up to a minute of drift is allowed.
    EXPECT_TRUE(now.size() == 23 || now.size() == 26) << now.toStdString();
    EXPECT_LE(qAbs(QDateTime::fromString(now.left(23), Qt::ISODateWithMs).secsTo(QDateTime::currentDateTime())), 60);
}

// One row for joinLocal: the parts are joined in order, and expected is the exact path.
struct JoinCase {
    const char *name;
    QStringList parts;
    QString expected;
};

void PrintTo(const JoinCase &join, std::ostream *out)
{
    *out << join.name;
}

class JoinLocal : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinLocal, JoinsWithOneSlash)
{
    EXPECT_EQ(StorageLayout::joinLocal(GetParam().parts), GetParam().expected);
}

// A trailing slash is not doubled, empty parts are dropped, and an absolute later part such as
// '/abs' discards everything before it.
INSTANTIATE_TEST_SUITE_P(
    Parts, JoinLocal,
    ::testing::Values(JoinCase{"Plain", {"/data", "vandro", "42"}, "/data/vandro/42"},
                      JoinCase{"TrailingSlash", {"/data/", "vandro"}, "/data/vandro"},
                      JoinCase{"EmptySkipped", {"/data", "", "42"}, "/data/42"},
                      JoinCase{"AbsoluteRestarts", {"/data", "vandro", "/abs"}, "/abs"},
                      JoinCase{"DeviceTree", {"/support/vandro/42", "42/A_B_C"}, "/support/vandro/42/42/A_B_C"}),
    caseName);

class MetaJson : public ::testing::Test {
protected:
    // ASSERT_TRUE in a void helper returns only from the helper, so a failed open stops this write
    // but not the calling test.
    void write(const QByteArray &content)
    {
        QFile file(meta.filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray content() const
    {
        QFile file(meta.filePath());
        // A file that cannot be opened reads as an empty array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    // Declared after dir, so the temporary directory already exists when meta is built from its
    // path.
    MetaJsonFile meta{dir.path()};
};

TEST_F(MetaJson, MergeKeepsTheKeysOfOtherWriters)
{
    // Existing keys keep their order and values, with count still written as 1.0. disease is
    // overwritten in place, and new keys are appended in the order given.
    write(R"({"thumbnail":"a.jpg","disease":"old","count":1.0,"nested":{"x":[1]}})");
    meta.merge({{"patient_name", "Anna-7"}, {"disease", "Asthma"}, {"updated_at", "2024-03-05T14:07:09.120"}});
    EXPECT_EQ(content(), QByteArray(R"({"thumbnail":"a.jpg","disease":"Asthma","count":1.0,"nested":{"x":[1]},)"
                                    R"("patient_name":"Anna-7","updated_at":"2024-03-05T14:07:09.120"})"));
}

TEST_F(MetaJson, MergeStartsAfreshFromWhatIsNoObject)
{
    // Invalid JSON, a string, an array and an empty file all make merge drop the old content and
    // write only the new entries.
    for (const QByteArray &bad : {QByteArray("{broken"), QByteArray("\"text\""), QByteArray("[]"), QByteArray()}) {
        write(bad);
        meta.merge({{"patient_name", "Ä"}});
        EXPECT_EQ(content(), QByteArray("{\"patient_name\":\"Ä\"}")) << bad.toStdString();
    }
}

TEST_F(MetaJson, ReplaceWritesExactlyTheEntries)
{
    write(R"({"date":"2020-01-01T00:00:00.000","folderColor":"#000000"})");
    meta.replace({{"folderColor", "#4986e7"}, {"modifiedTime", "2024-03-05T00:00:00.000"}, {"updatedAt", "2024-03-06T10:00:00.000"}});
    EXPECT_EQ(content(), QByteArray(R"({"folderColor":"#4986e7","modifiedTime":"2024-03-05T00:00:00.000",)"
                                    R"("updatedAt":"2024-03-06T10:00:00.000"})"));
    // QDir::Hidden is needed to list .meta.json at all; the exact list shows that replace left no
    // other file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{".meta.json"}) << "no temporary left";
}

TEST_F(MetaJson, NeverWritesThroughALink)
{
    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("victim.txt"));
    QFile victim(target);
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("keep");
    victim.close();
    // meta.filePath() is turned into a symbolic link to a file in another directory before any
    // write.
    ASSERT_TRUE(QFile::link(target, meta.filePath()));

    // merge must throw AppException and leave the link target's bytes unchanged.
    EXPECT_THROW(meta.merge({{"patient_name", "x"}}), AppException);
    QFile check(target);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("keep"));
}

} // namespace
