/*
 * Table-driven checks of the record rules the forms rely on: name trimming and folder-name
 * validity, formatting and parsing of registration dates, the patient form's age and phone
 * messages, the remaining submit messages, default avatar URLs, and finding the stored record that
 * already has a folder. Each rule is a static function or a small value type, called directly with
 * no fixture. Every parameter struct carries a label that PrintTo and the instantiation's name
 * generator both use. A failing case is therefore reported by that label, and gtest does not fall
 * back to dumping the struct's bytes.
 */
#include "model/record/patient_checks.h"
#include "model/record/record_avatar.h"
#include "model/record/record_dates.h"
#include "model/record/record_folder_clash.h"
#include "model/record/record_name.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

// The record name: the typed text without outer blanks, refused when it
// could not be one folder's name.
struct RecordNameCase {
    // Label used both as the test-name suffix and by PrintTo, so it must be unique within the
    // suite and a valid identifier part.
    const char *name;
    QString typed;
    QString text;
    // True when nothing but blanks was typed. A blank name is invalid but carries no problem text,
    // unlike a refused one.
    bool blank;
    bool valid;
};

// Without this overload, gtest would print the raw bytes of the QString fields.
void PrintTo(const RecordNameCase &c, std::ostream *out)
{
    *out << c.name;
}

class RecordNameRule : public ::testing::TestWithParam<RecordNameCase> {};

TEST_P(RecordNameRule, TrimsAndRefusesWhatCannotNameAFolder)
{
    const RecordNameCase &c = GetParam();
    const RecordName name(c.typed);
    EXPECT_EQ(name.text(), c.text);
    EXPECT_EQ(name.isBlank(), c.blank);
    EXPECT_EQ(name.isValid(), c.valid);
    // A refusal always says why; a usable or blank name has nothing to say.
    EXPECT_EQ(name.problem().isEmpty(), c.valid || c.blank);
    // folderPath is only checked for valid names. It is the doctor id, a slash and the trimmed
    // text, so 42 and "  Anna Maria \t" give "42/Anna Maria".
    if (c.valid) {
        EXPECT_EQ(name.folderPath(42), QStringLiteral("42/") + c.text);
    }
}

// The cases cover trimming (a tab included), the empty and all-blank inputs, single and double
// dots, an upward path, both slash kinds, and an inner line feed and NUL. Dots inside a name and a
// character outside the BMP stay valid.
INSTANTIATE_TEST_SUITE_P(
    Names, RecordNameRule,
    ::testing::Values(RecordNameCase{"plain", QStringLiteral("Anna"), QStringLiteral("Anna"), false, true},
                      RecordNameCase{"padded", QStringLiteral("  Anna Maria \t"), QStringLiteral("Anna Maria"), false, true},
                      RecordNameCase{"empty", QString(), QString(), true, false},
                      RecordNameCase{"blanks", QStringLiteral("   "), QString(), true, false},
                      RecordNameCase{"dot", QStringLiteral("."), QStringLiteral("."), false, false},
                      RecordNameCase{"dotDot", QStringLiteral(" .. "), QStringLiteral(".."), false, false},
                      RecordNameCase{"upward", QStringLiteral("../x"), QStringLiteral("../x"), false, false},
                      RecordNameCase{"slash", QStringLiteral("A/B"), QStringLiteral("A/B"), false, false},
                      RecordNameCase{"backslash", QStringLiteral("A\\B"), QStringLiteral("A\\B"), false, false},
                      RecordNameCase{"innerLineFeed", QStringLiteral("A\nB"), QStringLiteral("A\nB"), false, false},
                      RecordNameCase{"nul", QStringLiteral("A") + QChar(0) + QStringLiteral("B"),
                               QStringLiteral("A") + QChar(0) + QStringLiteral("B"), false, false},
                      RecordNameCase{"dotsInside", QStringLiteral("Dr. A..B"), QStringLiteral("Dr. A..B"), false, true},
                      RecordNameCase{"emoji", QStringLiteral("Zoe \U0001F600"), QStringLiteral("Zoe \U0001F600"), false,
                               true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RegistrationDates, AreDayMonthYearWithoutLeadingZeros)
{
    // Day, month and year with no zero padding, the same text that goes into the request bodies.
    EXPECT_EQ(RecordDates::registrationText(QDate(2024, 3, 5)), QStringLiteral("5/3/2024"));
    EXPECT_EQ(RecordDates::registrationText(QDate(2101, 1, 1)), QStringLiteral("1/1/2101"));
    EXPECT_EQ(RecordDates::registrationText(QDate(2000, 12, 31)), QStringLiteral("31/12/2000"));
}

struct RuleDateCase {
    const char *name;
    QString text;
    std::optional<QDate> date;
};

void PrintTo(const RuleDateCase &c, std::ostream *out)
{
    *out << c.name;
}

class StoredDates : public ::testing::TestWithParam<RuleDateCase> {};

// Only a day the picker can show opens it; anything else leaves it on today.
TEST_P(StoredDates, OpenThePickerOnlyOnADayItOffers)
{
    const RuleDateCase &c = GetParam();
    // The range passed runs from 2000-01-01 to 2101-01-01. Both ends are inclusive, since
    // "1/1/2101" parses, and "31/12/1999" falls outside.
    EXPECT_EQ(RecordDates::parseRegistrationText(c.text, QDate(2000, 1, 1), QDate(2101, 1, 1)), c.date);
}

// Parsing accepts zero-padded parts even though formatting never writes them. Impossible days such
// as 31/2, zero parts, five-digit years, the ISO form, non-digits, a missing part and empty text
// all give nullopt.
INSTANTIATE_TEST_SUITE_P(
    Texts, StoredDates,
    ::testing::Values(RuleDateCase{"dayMonthYear", QStringLiteral("5/3/2024"), QDate(2024, 3, 5)},
                      RuleDateCase{"leadingZeros", QStringLiteral("05/03/2024"), QDate(2024, 3, 5)},
                      RuleDateCase{"lastDay", QStringLiteral("1/1/2101"), QDate(2101, 1, 1)},
                      RuleDateCase{"noSuchDay", QStringLiteral("31/2/2024"), std::nullopt},
                      RuleDateCase{"zeros", QStringLiteral("0/0/0"), std::nullopt},
                      RuleDateCase{"farFuture", QStringLiteral("5/3/99999"), std::nullopt},
                      RuleDateCase{"beforeTheRange", QStringLiteral("31/12/1999"), std::nullopt},
                      RuleDateCase{"iso", QStringLiteral("2024-03-05"), std::nullopt},
                      RuleDateCase{"notANumber", QStringLiteral("a/3/2024"), std::nullopt},
                      RuleDateCase{"twoParts", QStringLiteral("5/3"), std::nullopt},
                      RuleDateCase{"empty", QString(), std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// The patient form's age: while typing and on submit.
struct AgeCase {
    const char *name;
    QString text;
    std::optional<QString> whileTyping; // with no message standing before
    // The submit messages differ from the typing ones in wording and capitals, e.g. "Please enter
    // Age" against "Please enter age".
    std::optional<QString> onSubmit;
};

void PrintTo(const AgeCase &c, std::ostream *out)
{
    *out << c.name;
}

class AgeChecks : public ::testing::TestWithParam<AgeCase> {};

TEST_P(AgeChecks, GiveTheirMessages)
{
    const AgeCase &c = GetParam();
    // No standing message is passed, so text that is not a number gives nullopt while typing. The
    // separate test below shows that a standing message is kept instead.
    EXPECT_EQ(PatientChecks::ageWhileTyping(c.text, std::nullopt), c.whileTyping);
    EXPECT_EQ(PatientChecks::ageOnSubmit(c.text), c.onSubmit);
}

// The submit message for any age outside 1 to 100 and for any text that is not a plain integer.
const QString invalidAge = QStringLiteral("Enter a valid age (1\u2013100)");

// While typing, only empty text and values above 100 produce a message; zero, negatives and
// letters stay silent until submit. "+5" counts as 5, while a full-width digit and an exponent are
// refused on submit.
INSTANTIATE_TEST_SUITE_P(
    Ages, AgeChecks,
    ::testing::Values(AgeCase{"empty", QString(), QStringLiteral("Please enter age"), QStringLiteral("Please enter Age")},
                      AgeCase{"zero", QStringLiteral("0"), std::nullopt, invalidAge},
                      AgeCase{"negative", QStringLiteral("-1"), std::nullopt, invalidAge},
                      AgeCase{"one", QStringLiteral("1"), std::nullopt, std::nullopt},
                      AgeCase{"hundred", QStringLiteral("100"), std::nullopt, std::nullopt},
                      AgeCase{"hundredAndOne", QStringLiteral("101"), QStringLiteral("Age should be less than 100"),
                              invalidAge},
                      AgeCase{"plusFive", QStringLiteral("+5"), std::nullopt, std::nullopt},
                      AgeCase{"letters", QStringLiteral("abc"), std::nullopt, invalidAge},
                      AgeCase{"fullWidthDigit", QStringLiteral("\uFF11"), std::nullopt, invalidAge},
                      AgeCase{"exponent", QStringLiteral("1e2"), std::nullopt, invalidAge}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AgeChecks, TextThatIsNoNumberKeepsTheStandingMessage)
{
    const QString standing = QStringLiteral("Age should be less than 100");
    // Text that is no number leaves whatever message was already standing, so typing letters does
    // not clear an earlier range message.
    EXPECT_EQ(PatientChecks::ageWhileTyping(QStringLiteral("abc"), standing), standing);
    // parsedAge accepts a leading plus sign, which is why the plusFive case passes both checks.
    EXPECT_EQ(PatientChecks::parsedAge(QStringLiteral("+5")), 5);
}

struct PhoneCase {
    const char *name;
    QString text;
    std::optional<QString> whileTyping;
    std::optional<QString> onSubmit;
};

void PrintTo(const PhoneCase &c, std::ostream *out)
{
    *out << c.name;
}

class PhoneChecks : public ::testing::TestWithParam<PhoneCase> {};

// Only the length is checked, in characters.
TEST_P(PhoneChecks, CountTheCharacters)
{
    const PhoneCase &c = GetParam();
    EXPECT_EQ(PatientChecks::phoneWhileTyping(c.text), c.whileTyping);
    EXPECT_EQ(PatientChecks::phoneOnSubmit(c.text), c.onSubmit);
}

// The typing message spans two lines. The submit message is only its first line.
const QString twoLinePhoneMessage = QStringLiteral("Phone number should be 10 digits \nand should not start with 0");
const QString phoneLengthMessage = QStringLiteral("Phone number should be 10 digits");

// Length is counted in characters, not UTF-16 units. Ten letters pass and so does a number
// starting with 0, while five emoji that take ten units fail.
INSTANTIATE_TEST_SUITE_P(
    Phones, PhoneChecks,
    ::testing::Values(
        PhoneCase{"empty", QString(), QStringLiteral("Please enter phone number"), QStringLiteral("Please enter Phone Number")},
        PhoneCase{"tenDigits", QStringLiteral("0151234567"), std::nullopt, std::nullopt},
        PhoneCase{"tenLetters", QStringLiteral("abcdefghij"), std::nullopt, std::nullopt},
        PhoneCase{"nineDigits", QStringLiteral("151234567"), twoLinePhoneMessage, phoneLengthMessage},
        PhoneCase{"elevenDigits", QStringLiteral("15123456789"), twoLinePhoneMessage, phoneLengthMessage},
        // Ten UTF-16 units, five characters.
        PhoneCase{"fiveEmoji", QStringLiteral("\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"),
                  twoLinePhoneMessage, phoneLengthMessage}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PatientChecks, TheOtherFieldsOnSubmit)
{
    // nameOnSubmit takes the typed text and the RecordName problem text. A blank name gets its own
    // message, otherwise a non-empty problem is returned unchanged.
    EXPECT_EQ(PatientChecks::nameOnSubmit(QString(), QString()), QStringLiteral("Please enter Name"));
    EXPECT_EQ(PatientChecks::nameOnSubmit(QStringLiteral("   "), QString()), QStringLiteral("Please enter Name"));
    EXPECT_EQ(PatientChecks::nameOnSubmit(QStringLiteral("A/B"), QStringLiteral("no slashes")),
              QStringLiteral("no slashes"));
    EXPECT_EQ(PatientChecks::nameOnSubmit(QStringLiteral("Anna"), QString()), std::nullopt);
    EXPECT_EQ(PatientChecks::dateOnSubmit(QString()), QStringLiteral("Please enter Date of Registration"));
    // dateOnSubmit only checks for emptiness, so an ISO text passes here even though
    // parseRegistrationText refuses it.
    EXPECT_EQ(PatientChecks::dateOnSubmit(QStringLiteral("2024-03-05")), std::nullopt);
    EXPECT_EQ(PatientChecks::diseaseOnSubmit(false), QStringLiteral("Please select Disease"));
    // A missing and an empty sex give the same message. Any non-empty value passes, whatever its
    // case.
    EXPECT_EQ(PatientChecks::sexOnSubmit(std::nullopt), QStringLiteral("Please select Sex"));
    EXPECT_EQ(PatientChecks::sexOnSubmit(QString()), QStringLiteral("Please select Sex"));
    EXPECT_EQ(PatientChecks::sexOnSubmit(QStringLiteral("male")), std::nullopt);
    // The typing check also treats blanks as empty, and its message says "Patient Name".
    EXPECT_EQ(PatientChecks::nameWhileTyping(QStringLiteral("  ")), QStringLiteral("Please enter Patient Name"));
}

TEST(RecordAvatar, TheNameIsEncodedIntoTheQuery)
{
    const QString service = QStringLiteral("https://avatars.example.org");
    // The name is percent-encoded as UTF-8 into the query: a space becomes %20, & becomes %26, #
    // becomes %23 and ? becomes %3F. A trailing slash on the service is not doubled before /api/.
    EXPECT_EQ(RecordAvatar::defaultUrl(service, QStringLiteral("A&B Sheet")),
              QStringLiteral("https://avatars.example.org/api/?name=A%26B%20Sheet"));
    EXPECT_EQ(RecordAvatar::defaultUrl(service + QLatin1Char('/'), QStringLiteral("Zoë #1?")),
              QStringLiteral("https://avatars.example.org/api/?name=Zo%C3%AB%20%231%3F"));
    // urlFor returns the given URL as it is and ignores the service and the name.
    EXPECT_EQ(RecordAvatar::urlFor(QStringLiteral("https://cdn.example.org/p.png"), service, QStringLiteral("Anna")),
              QStringLiteral("https://cdn.example.org/p.png"));
}

// The folder is optional so a record saved without one can be listed.
ListPatientsResponseDatum stored(qint64 id, const char *name, std::optional<QString> folder)
{
    ListPatientsResponseDatum record;
    record.id = id;
    record.name_of_patient = QString::fromUtf8(name);
    record.folder_id = std::move(folder);
    return record;
}

struct ClashCase {
    const char *name;
    QString folder;
    // The id of the record being edited. Its own folder does not count as a clash.
    std::optional<qint64> ownId;
    // Set for the device backend, whose folder names may ignore case.
    bool ignoreCase;
    std::optional<qint64> owner;
};

void PrintTo(const ClashCase &c, std::ostream *out)
{
    *out << c.name;
}

class FolderClash : public ::testing::TestWithParam<ClashCase> {};

TEST_P(FolderClash, FindsTheRecordThatHasTheFolder)
{
    // Record 3 has no folder and can never match. Records 2 and 4 hold folders a current name
    // would not produce.
    const QList<ListPatientsResponseDatum> records{
        stored(1, "Anna", QStringLiteral("42/Anna")),
        // Saved as typed by an older version: it names the folder "42/Bob".
        stored(2, " Bob", QStringLiteral("42/ Bob")),
        stored(3, "No folder", std::nullopt),
        stored(4, "C/D", QStringLiteral("42/C/D")),
    };
    const ClashCase &c = GetParam();
    const std::optional<ListPatientsResponseDatum> owner = RecordFolderClash::find(records, c.folder, c.ownId, c.ignoreCase);
    // Reduces the found record to its id, so each case expects the owner's id, or nullopt when the
    // folder is free.
    EXPECT_EQ(owner ? owner->id : std::nullopt, c.owner);
}

// A stored folder still matches when it differs only by an outer blank in its name part, or by a
// slash where the asked folder has an underscore. Case is ignored only when ignoreCase is set.
INSTANTIATE_TEST_SUITE_P(
    Folders, FolderClash,
    ::testing::Values(ClashCase{"taken", QStringLiteral("42/Anna"), std::nullopt, false, 1},
                      ClashCase{"free", QStringLiteral("42/Carla"), std::nullopt, false, std::nullopt},
                      ClashCase{"ownFolder", QStringLiteral("42/Anna"), 1, false, std::nullopt},
                      ClashCase{"otherCaseOnTheCloud", QStringLiteral("42/anna"), std::nullopt, false, std::nullopt},
                      ClashCase{"otherCaseOnTheDevice", QStringLiteral("42/anna"), std::nullopt, true, 1},
                      ClashCase{"storedAsTyped", QStringLiteral("42/Bob"), std::nullopt, false, 2},
                      ClashCase{"storedWithASlash", QStringLiteral("42/C_D"), std::nullopt, false, 4}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FolderClash, TheRefusalNamesTheRecordAndTheFolder)
{
    // The refusal quotes the stored record's name and the folder without its doctor prefix.
    EXPECT_EQ(RecordFolderClash::refusal(stored(1, "Anna", QStringLiteral("42/Anna")), QStringLiteral("42/Anna")),
              QStringLiteral("The record \"Anna\" already has the folder \"Anna\"; choose another name"));
}

} // namespace
