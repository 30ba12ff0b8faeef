/*
 * Pins the behaviour of fromHex with a table of accepted and refused texts. It also checks that
 * every folder palette entry is lower-case #rrggbb text that converts to an opaque colour.
 */
#include "utils/colors.h"

#include <gtest/gtest.h>

namespace {

struct HexCase {
    const char *name;
    const char *text;
    bool valid;
    QRgb argb;
};

class FromHex : public ::testing::TestWithParam<HexCase> {};

TEST_P(FromHex, ConvertsOrRefuses)
{
    const HexCase &c = GetParam();
    const std::optional<QColor> colour = fromHex(QString::fromUtf8(c.text));
    // A refused text must give no value; the colour is compared only when one is expected.
    ASSERT_EQ(colour.has_value(), c.valid);
    if (c.valid) {
        EXPECT_EQ(colour->rgba(), c.argb);
    }
}

// In the table, six digits gain full alpha while three digits are read as a plain number with zero
// alpha. A single # is dropped wherever it stands, a second one makes the text invalid, and text
// longer than eight digits keeps its low 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Table, FromHex,
    ::testing::Values(HexCase{"PaletteGrey", "#8f8f8f", true, 0xff8f8f8f},
                      HexCase{"UpperCaseWithoutHash", "8F8F8F", true, 0xff8f8f8f},
                      HexCase{"EightDigitsCarryAlpha", "#80FF0000", true, 0x80ff0000},
                      HexCase{"EightDigitsWithoutHash", "80ff0000", true, 0x80ff0000},
                      HexCase{"ThreeDigitsGetNoAlpha", "#fff", true, 0x00000fff},
                      HexCase{"HashInTheMiddle", "8f#8f8f", true, 0xff8f8f8f},
                      HexCase{"LongTextKeepsLow32Bits", "1ff8f8f8f", true, 0xff8f8f8f},
                      HexCase{"Empty", "", false, 0},
                      HexCase{"HashOnly", "#", false, 0},
                      HexCase{"NotHex", "#ggg", false, 0},
                      HexCase{"SecondHashStays", "##8f8f8f", false, 0},
                      HexCase{"Blank", "#8f 8f8", false, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FolderPalette, HasTwentyFourLowerCaseEntriesThatAllConvert)
{
    const QStringList &palette = AppColors::folderColor();
    // Twenty-four entries, with the first and last fixed.
    ASSERT_EQ(palette.size(), 24);
    EXPECT_EQ(palette.first(), QStringLiteral("#8f8f8f"));
    EXPECT_EQ(palette.last(), QStringLiteral("#a47ae2"));
    for (const QString &entry : palette) {
        EXPECT_EQ(entry, entry.toLower());
        EXPECT_EQ(entry.size(), 7);
        const auto colour = fromHex(entry);
        ASSERT_TRUE(colour.has_value()) << entry.toStdString();
        EXPECT_EQ(colour->alpha(), 255);
    }
}

} // namespace
