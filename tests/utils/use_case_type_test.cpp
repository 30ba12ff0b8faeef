/*
 * Pins how UseCaseConfig::fromString maps optional text to a use-case type and title, along with
 * the text and name helpers of UseCaseType. Each table row gives its input, the expected type and
 * the expected title. The rows show that other text falls back to the doctor case: a trailing
 * blank, an empty string or absent text. Lower-cased forms such as "excel" and "personal_photos"
 * match in any casing. The value name "personalPhotos" matches only exactly as written, while
 * "PersonalPhotos" falls back.
 */
#include "model/use_case_type.h"

#include <gtest/gtest.h>

namespace {

struct KindCase {
    const char *name;
    // nullopt stands for absent text, kept apart from the empty string "".
    std::optional<const char *> useCase;
    UseCaseType type;
    const char *title;
};

class UseCaseConfigFromString : public ::testing::TestWithParam<KindCase> {};

TEST_P(UseCaseConfigFromString, MapsTheLowerCasedText)
{
    const KindCase &c = GetParam();
    // Turns the row's C string into the optional QString that fromString takes.
    const std::optional<QString> text = c.useCase ? std::optional(QString::fromUtf8(*c.useCase)) : std::nullopt;
    const UseCaseConfig config = UseCaseConfig::fromString(text);
    EXPECT_EQ(config.type, c.type);
    EXPECT_EQ(config.title, QString::fromUtf8(c.title));
}

// Each row's name becomes its test name, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Table, UseCaseConfigFromString,
    ::testing::Values(KindCase{"ExcelUpperCase", "EXCEL", UseCaseType::excel, "Excel"},
                      KindCase{"ExcelMixedCase", "ExCel", UseCaseType::excel, "Excel"},
                      KindCase{"ResearchWithBlank", "research ", UseCaseType::doctor, "Doctor"},
                      KindCase{"Research", "research", UseCaseType::research, "Research"},
                      KindCase{"PersonalPhotosCapitals", "Personal_Photos", UseCaseType::personalPhotos, "Personal Photos"},
                      KindCase{"ValueNameAsWritten", "personalPhotos", UseCaseType::personalPhotos, "Personal Photos"},
                      KindCase{"ValueNameOtherCase", "PersonalPhotos", UseCaseType::doctor, "Doctor"},
                      KindCase{"Empty", "", UseCaseType::doctor, "Doctor"},
                      KindCase{"Absent", std::nullopt, UseCaseType::doctor, "Doctor"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(UseCaseType, NamesAndTextForms)
{
    // The text form carries the "UseCaseType." prefix; the name form is the bare value name.
    EXPECT_EQ(useCaseText(UseCaseType::personalPhotos), QStringLiteral("UseCaseType.personalPhotos"));
    EXPECT_EQ(useCaseName(UseCaseType::personalPhotos), QStringLiteral("personalPhotos"));
    EXPECT_EQ(useCaseFromName(QStringLiteral("excel")), UseCaseType::excel);
    EXPECT_EQ(useCaseFromName(QStringLiteral("Excel")), std::nullopt); // exact, case-sensitive
    EXPECT_EQ(UseCaseConfig::fromString(QStringLiteral("excel")).description, QStringLiteral("Create and manage spreadsheets"));
}

} // namespace
