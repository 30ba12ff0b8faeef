/*
 * Checks how RecordCardModel turns one ListPatientsResponseDatum into what a record card shows.
 * Table-driven suites cover the initials taken from a name, and the kind, badge, accent and
 * subtitle chosen from the useCase text and phone. A plain test covers the title and date
 * fallbacks and the phone, and a last test covers the width below which a card counts as narrow.
 * Each table row carries a name that serves as both the generated test suffix and the printed
 * parameter, so a failure names its row.
 */
#include "model/response/list_patients_response_datum.h"
#include "widgets/records/record_card_model.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

// One row for _initials: the test suffix, the optional name text passed in, and the initials
// expected back.
struct InitialsCase {
    const char *name;
    std::optional<QString> text;
    QString initials;
};

// GoogleTest finds this overload by argument lookup when it prints a failing parameter; only the
// row name is written.
void PrintTo(const InitialsCase &c, std::ostream *out)
{
    *out << c.name;
}

class Initials : public ::testing::TestWithParam<InitialsCase> {};

TEST_P(Initials, FromTheFirstAndLastWord)
{
    // The rows pin the rule: the first character of the first and last blank-separated words,
    // upper-cased. For "  anna  maria   lopez " the words are anna, maria and lopez, which gives
    // "AL". An absent or all-blank name gives "NA". One word gives one letter. An emoji is kept
    // whole, both UTF-16 units. Markup is plain text, so "<b>x</b>" is one word and gives "<".
    EXPECT_EQ(RecordCardModel::_initials(GetParam().text), GetParam().initials);
}

INSTANTIATE_TEST_SUITE_P(
    Card, Initials,
    ::testing::Values(InitialsCase{"absent", std::nullopt, QStringLiteral("NA")},
                      InitialsCase{"blanks", QStringLiteral(" \t  "), QStringLiteral("NA")},
                      InitialsCase{"one_letter", QStringLiteral("x"), QStringLiteral("X")},
                      InitialsCase{"three_words_extra_spaces", QStringLiteral("  anna  maria   lopez "), QStringLiteral("AL")},
                      InitialsCase{"two_words", QStringLiteral("bob Smith"), QStringLiteral("BS")},
                      InitialsCase{"emoji_first_is_whole", QStringLiteral("\U0001F600 anna"), QStringLiteral("\U0001F600A")},
                      InitialsCase{"markup_is_text", QStringLiteral("<b>x</b>"), QStringLiteral("<")}),
    [](const auto &info) { return std::string(info.param.name); });

// One row for the card's kind: the useCase and phone put on the record, and the kind, badge,
// accent colour and subtitle expected from RecordCardModel::from.
struct KindCase {
    const char *name;
    std::optional<QString> useCase;
    std::optional<QString> phone;
    UseCaseType kind;
    QString badge;
    QColor accent;
    QString subtitle;
};

void PrintTo(const KindCase &c, std::ostream *out)
{
    *out << c.name;
}

class CardKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(CardKind, KindBadgeAccentAndSubtitle)
{
    const KindCase &c = GetParam();
    // Only useCase and phone vary between rows; the name is fixed so that it plays no part in the
    // result.
    ListPatientsResponseDatum record;
    record.name_of_patient = QStringLiteral("Anna");
    record.useCase = c.useCase;
    record.phone_of_patient = c.phone;
    const RecordCardModel model = RecordCardModel::from(record);
    EXPECT_EQ(model.kind.type, c.kind);
    EXPECT_EQ(model.badge, c.badge);
    EXPECT_EQ(model.accent, c.accent);
    EXPECT_EQ(model.subtitle, c.subtitle);
}

// Shared expectations: the patient accent, the event accent and the event subtitle.
const QColor navy(0x04, 0x12, 0x27);
const QColor teal(0x0F, 0x76, 0x6E);
const QString eventText = QStringLiteral("Organize your photos by events");

// An absent or empty useCase falls back to doctor. An event needs exactly "personalPhotos", or
// "personal_photos" in any letter case; other spellings fall back to doctor. "Excel" still maps to
// excel, so that name ignores case. For patients, the subtitle mentions contact details only when
// the phone is present and non-empty.
INSTANTIATE_TEST_SUITE_P(
    Card, CardKind,
    ::testing::Values(
        KindCase{"patient_with_phone", QStringLiteral("doctor"), QStringLiteral("0151 22"), UseCaseType::doctor,
                 QStringLiteral("Patient"), navy, QStringLiteral("Patient record with contact details.")},
        KindCase{"patient_empty_phone", QStringLiteral("doctor"), QString(), UseCaseType::doctor, QStringLiteral("Patient"),
                 navy, QStringLiteral("Patient record.")},
        KindCase{"absent_kind_is_patient", std::nullopt, std::nullopt, UseCaseType::doctor, QStringLiteral("Patient"), navy,
                 QStringLiteral("Patient record.")},
        KindCase{"empty_kind_is_patient", QString(), std::nullopt, UseCaseType::doctor, QStringLiteral("Patient"), navy,
                 QStringLiteral("Patient record.")},
        // What the event dialog writes.
        KindCase{"event_as_written", QStringLiteral("personalPhotos"), QStringLiteral("12"), UseCaseType::personalPhotos,
                 QStringLiteral("Event"), teal, eventText},
        KindCase{"event_underscored", QStringLiteral("personal_photos"), std::nullopt, UseCaseType::personalPhotos,
                 QStringLiteral("Event"), teal, eventText},
        KindCase{"event_underscored_capitals", QStringLiteral("PERSONAL_Photos"), std::nullopt, UseCaseType::personalPhotos,
                 QStringLiteral("Event"), teal, eventText},
        // Only the exact name counts; other spellings are no kind.
        KindCase{"event_name_lower_case", QStringLiteral("personalphotos"), std::nullopt, UseCaseType::doctor,
                 QStringLiteral("Patient"), navy, QStringLiteral("Patient record.")},
        KindCase{"event_name_capitalised", QStringLiteral("PersonalPhotos"), std::nullopt, UseCaseType::doctor,
                 QStringLiteral("Patient"), navy, QStringLiteral("Patient record.")},
        KindCase{"event_name_with_blank", QStringLiteral("personalPhotos "), std::nullopt, UseCaseType::doctor,
                 QStringLiteral("Patient"), navy, QStringLiteral("Patient record.")},
        KindCase{"events_label", QStringLiteral("Events"), std::nullopt, UseCaseType::doctor, QStringLiteral("Patient"), navy,
                 QStringLiteral("Patient record.")},
        KindCase{"research", QStringLiteral("research"), std::nullopt, UseCaseType::research, QStringLiteral("Research"),
                 QColor(0x7C, 0x2D, 0x12), QStringLiteral("Manage your research documents")},
        KindCase{"spreadsheet_any_case", QStringLiteral("Excel"), std::nullopt, UseCaseType::excel,
                 QStringLiteral("Spreadsheet"), QColor(0x16, 0x65, 0x34), QStringLiteral("Create and manage spreadsheets")}),
    [](const auto &info) { return std::string(info.param.name); });

// The title is the trimmed name, and "Untitled record" when nothing is left after trimming. The
// date text is shown exactly as stored, and "No date" when absent. An absent phone stays absent,
// and no avatar URL is derived.
TEST(CardModel, TitleDateAndChips)
{
    ListPatientsResponseDatum blank;
    blank.name_of_patient = QStringLiteral("   ");
    const RecordCardModel untitled = RecordCardModel::from(blank);
    EXPECT_EQ(untitled.title, QStringLiteral("Untitled record"));
    EXPECT_EQ(untitled.initials, QStringLiteral("NA"));
    EXPECT_EQ(untitled.dateText, QStringLiteral("No date"));
    EXPECT_FALSE(untitled.phone);
    EXPECT_TRUE(untitled.avatarUrl.isEmpty());

    ListPatientsResponseDatum full;
    full.name_of_patient = QStringLiteral("  Anna Lopez ");
    full.date_of_registration = QStringLiteral("2024-03-01 (stored as typed)");
    full.phone_of_patient = QStringLiteral("+49 30 1");
    const RecordCardModel shown = RecordCardModel::from(full);
    EXPECT_EQ(shown.title, QStringLiteral("Anna Lopez"));
    EXPECT_EQ(shown.dateText, QStringLiteral("2024-03-01 (stored as typed)"));
    EXPECT_EQ(shown.phone, QStringLiteral("+49 30 1"));

    // An empty but present date also gives "No date", not an empty label.
    full.date_of_registration = QString();
    EXPECT_EQ(RecordCardModel::from(full).dateText, QStringLiteral("No date"));
}

// The threshold is strict: 279 is narrow and 280 is not.
TEST(CardModel, NarrowBelow280)
{
    EXPECT_TRUE(RecordCardModel::isNarrow(279));
    EXPECT_FALSE(RecordCardModel::isNarrow(280));
}

} // namespace
