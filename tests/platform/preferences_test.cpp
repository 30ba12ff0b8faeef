/*
 * Tests the JSON-file Preferences store and the process-wide prefs(), setPrefs() and
 * readDoctorId() helpers. Each test gets a fresh temporary folder, opens a Preferences on
 * config/preferences.json inside it, and checks the result two ways: through a reopened
 * Preferences and by parsing the file directly with nlohmann::ordered_json. The damaged-file and
 * doctor-id tests run as parameterised suites that also count matching log lines. ReadDoctorId
 * installs its store as the process store and resets it in TearDown, so tests that follow start
 * with no store opened.
 */
#include "platform/preferences.h"
#include "support/log_capture.h"
#include "utils/app_exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    // Tests that never call writeFile open a Preferences on this path before the config folder
    // exists, so their writes must create it.
    QString path() const { return folder.filePath(QStringLiteral("config/preferences.json")); }

    // An ASSERT failure here returns only from this helper; the test still fails but the caller's
    // next lines run.
    void writeFile(const QByteArray &content) const
    {
        ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("config"))));
        writeFileAt(path(), content);
    }

    // With the default empty content this makes an empty file, which is how a plain file is put
    // where the config folder was.
    static void writeFileAt(const QString &filePath, const QByteArray &content = QByteArray())
    {
        QFile file(filePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // A file that cannot be opened gives JSON null instead of throwing; content that does not
    // parse still throws from parse.
    nlohmann::ordered_json fileContent() const
    {
        QFile file(path());
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        return nlohmann::ordered_json::parse(file.readAll().toStdString());
    }

    QTemporaryDir folder;
};

TEST_F(PreferencesTest, EachValueComesBackWithItsType)
{
    {
        Preferences store(path());
        store.setInt(QStringLiteral("doctorId"), 42);
        // 2^53 = 9007199254740992 checks that a large integer comes back exactly.
        store.setInt(QStringLiteral("big"), qint64(1) << 53);
        store.setBool(QStringLiteral("logged_in"), false);
        store.setString(QStringLiteral("userName"), QStringLiteral("Dr. Jürgen 42"));
        // A digit string is stored so that getInt on it can be shown to give nothing.
        store.setString(QStringLiteral("number"), QStringLiteral("42"));
    }
    const nlohmann::ordered_json file = fileContent();
    // The file keeps JSON types: numbers, booleans and strings, not everything as text.
    EXPECT_TRUE(file["doctorId"].is_number_integer());
    EXPECT_TRUE(file["logged_in"].is_boolean());
    EXPECT_TRUE(file["number"].is_string());

    const Preferences reopened(path());
    EXPECT_EQ(reopened.getInt(QStringLiteral("doctorId")), 42);
    EXPECT_EQ(reopened.getInt(QStringLiteral("big")), qint64(1) << 53);
    EXPECT_EQ(reopened.getBool(QStringLiteral("logged_in")), false);
    EXPECT_EQ(reopened.getString(QStringLiteral("userName")), QStringLiteral("Dr. Jürgen 42"));
    // No conversions between the types.
    EXPECT_EQ(reopened.getInt(QStringLiteral("number")), std::nullopt);
    EXPECT_EQ(reopened.getString(QStringLiteral("doctorId")), std::nullopt);
    EXPECT_EQ(reopened.getBool(QStringLiteral("doctorId")), std::nullopt);
    EXPECT_EQ(reopened.getInt(QStringLiteral("logged_in")), std::nullopt);
    EXPECT_EQ(reopened.getInt(QStringLiteral("absent")), std::nullopt);
}

TEST_F(PreferencesTest, RemoveAndClearReachTheFile)
{
    Preferences store(path());
    store.setInt(QStringLiteral("doctorId"), 1);
    store.setString(QStringLiteral("cloud_sync_path"), QStringLiteral("/sync"));
    store.remove(QStringLiteral("doctorId"));
    store.remove(QStringLiteral("never-set"));
    // Removing a key that was never set changes nothing; only the remaining key is left in the
    // file.
    EXPECT_EQ(fileContent(), nlohmann::ordered_json::parse(R"({"cloud_sync_path":"/sync"})"));
    store.clear();
    EXPECT_EQ(fileContent(), nlohmann::ordered_json::object());
    // A fresh store on the same file confirms that clear was written out.
    EXPECT_FALSE(Preferences(path()).contains(QStringLiteral("cloud_sync_path")));
}

class DamagedPreferences : public PreferencesTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(DamagedPreferences, ReadAsEmptyAndAreReplacedByTheNextWrite)
{
    writeFile(QByteArray(GetParam()));
    const LogCapture log;
    Preferences store(path());
    EXPECT_FALSE(store.contains(QStringLiteral("doctorId")));
    // Exactly one log line in the "vandro.prefs" category per damaged file.
    EXPECT_EQ(log.linesContaining(QStringLiteral("vandro.prefs")).size(), 1);

    // This write must replace the damaged content with a valid file that a new store can read.
    store.setBool(QStringLiteral("logged_in"), true);
    EXPECT_EQ(Preferences(path()).getBool(QStringLiteral("logged_in")), true);
}

// Empty file, truncated object, array, bare number, null, bytes that are not valid UTF-8, and an
// object whose string value is not valid UTF-8.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedPreferences,
                         ::testing::Values("", "{\"doctorId\":", "[1,2]", "42", "null", "\xff\xfe{}",
                                           "{\"doctorId\":\"\xc3\x28\"}"));

// A write goes to a new file that replaces the old one: whoever still holds
// the old file (a hard link here) reads it whole and unchanged, never a
// half-written one.
TEST_F(PreferencesTest, AWriteReplacesTheFileInsteadOfRewritingIt)
{
    Preferences store(path());
    store.setInt(QStringLiteral("doctorId"), 7);
    const QString link = folder.filePath(QStringLiteral("old-preferences.json"));
    // POSIX link gives the same file a second name and returns 0 on success.
    ASSERT_EQ(::link(QFile::encodeName(path()).constData(), QFile::encodeName(link).constData()), 0);

    store.setString(QStringLiteral("userName"), QStringLiteral("Dr. Test"));

    QFile old(link);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const auto kept = nlohmann::ordered_json::parse(old.readAll().toStdString());
    // The old name still shows only the first write, so the second write went to a new file that
    // replaced path().
    EXPECT_EQ(kept, nlohmann::ordered_json({{"doctorId", 7}}));
    EXPECT_EQ(fileContent()["userName"], "Dr. Test");
    EXPECT_EQ(Preferences(path()).getInt(QStringLiteral("doctorId")), 7);
}

TEST_F(PreferencesTest, AFailedWriteThrowsAndKeepsThePreviousValues)
{
    Preferences store(path());
    store.setInt(QStringLiteral("doctorId"), 1);
    // The folder of the file turns into a file.
    ASSERT_TRUE(QDir(folder.filePath(QStringLiteral("config"))).removeRecursively());
    // An empty regular file now sits at the config path, so nothing can be written under it.
    writeFileAt(folder.filePath(QStringLiteral("config")));

    EXPECT_THROW(store.setInt(QStringLiteral("doctorId"), 2), AppException);
    EXPECT_THROW(store.remove(QStringLiteral("doctorId")), AppException);
    // Both failed calls left the store's value at 1.
    EXPECT_EQ(store.getInt(QStringLiteral("doctorId")), 1);
}

// logged tells whether readDoctorId must write one line containing "doctor id".
struct DoctorIdCase {
    const char *name;
    const char *file;
    std::optional<qint64> expected;
    bool logged;
};

// gtest prints each case by its name in test output instead of its raw bytes.
void PrintTo(const DoctorIdCase &c, std::ostream *out)
{
    *out << c.name;
}

class ReadDoctorId : public PreferencesTest, public ::testing::WithParamInterface<DoctorIdCase> {
protected:
    // The process store is reset so later tests, such as HoldNothingUntilOpened, do not see this
    // file.
    void TearDown() override { setPrefs(nullptr); }
};

TEST_P(ReadDoctorId, GivesTheIntegerOrNothing)
{
    const DoctorIdCase &c = GetParam();
    writeFile(c.file);
    setPrefs(std::make_unique<Preferences>(path()));
    // The capture starts after the store is opened, so only lines from readDoctorId are counted.
    const LogCapture log;
    EXPECT_EQ(readDoctorId(), c.expected);
    EXPECT_EQ(log.linesContaining(QStringLiteral("doctor id")).size(), c.logged ? 1 : 0);
}

// 9007199254740993 is 2^53+1, which a double cannot hold exactly, so it must be read as an
// integer. 42.0 is refused although it is whole. 18446744073709551615 is 2^64-1, beyond qint64.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadDoctorId,
    ::testing::Values(DoctorIdCase{"absent", "{}", std::nullopt, false},
                      DoctorIdCase{"integer", R"({"doctorId":42})", 42, false},
                      DoctorIdCase{"large", R"({"doctorId":9007199254740993})", 9007199254740993, false},
                      DoctorIdCase{"text", R"({"doctorId":"42"})", std::nullopt, true},
                      DoctorIdCase{"fraction", R"({"doctorId":4.2})", std::nullopt, true},
                      DoctorIdCase{"wholeFloat", R"({"doctorId":42.0})", std::nullopt, true},
                      DoctorIdCase{"beyond64Bits", R"({"doctorId":18446744073709551615})", std::nullopt, true},
                      DoctorIdCase{"boolean", R"({"doctorId":true})", std::nullopt, true},
                      DoctorIdCase{"null", R"({"doctorId":null})", std::nullopt, true}),
    [](const auto &info) { return std::string(info.param.name); });

// With no store installed, prefs() still answers as an empty store with an empty file path.
TEST(ProcessPreferences, HoldNothingUntilOpened)
{
    setPrefs(nullptr);
    EXPECT_FALSE(prefs().contains(QStringLiteral("doctorId")));
    EXPECT_EQ(readDoctorId(), std::nullopt);
    EXPECT_TRUE(prefs().filePath().isEmpty());
}

} // namespace
