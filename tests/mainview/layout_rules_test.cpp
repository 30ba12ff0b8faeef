/*
 * Checks the main view's pure layout rules against tables of cases: which page kind a page number
 * and category flag select, how the shell, sidebar and header size themselves at a window width,
 * and how the storage quota texts become an amount, a bar fill and a percentage. Each table is
 * built the same way. A struct holds the inputs and expected outputs. A PrintTo makes gtest show a
 * failing case by its name instead of its bytes. A parameterized suite's name generator turns each
 * case's name into the test's name, so those names must be unique identifiers.
 */
#include "view/main/header_layout.h"
#include "view/main/page_kind.h"
#include "view/main/shell_layout.h"
#include "view/main/sidebar_metrics.h"
#include "view/main/storage_usage.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

namespace {

struct PageCase {
    const char *name;
    int page;
    bool hasCategory;
    PageKind kind;
};

void PrintTo(const PageCase &c, std::ostream *out)
{
    *out << c.name;
}

class PageKindTable : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageKindTable, MapsThePageNumber)
{
    EXPECT_EQ(pageKind(GetParam().page, GetParam().hasCategory), GetParam().kind);
}

// Every number without a page of its own falls back to home, down to INT_MIN and up to INT_MAX.
// Only 51 depends on the category: with one it gives the fields page, without one the category
// page. 52 stays home even with a category.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageKindTable,
    ::testing::Values(PageCase{"one", 1, false, PageKind::home}, PageCase{"zero", 0, false, PageKind::home},
                      PageCase{"minusOne", -1, false, PageKind::home}, PageCase{"seven", 7, false, PageKind::home},
                      PageCase{"ten", 10, false, PageKind::home}, PageCase{"fifteen", 15, false, PageKind::home},
                      PageCase{"fifty", 50, false, PageKind::home}, PageCase{"fiftyTwo", 52, true, PageKind::home},
                      PageCase{"intMin", INT_MIN, false, PageKind::home}, PageCase{"intMax", INT_MAX, false, PageKind::home},
                      PageCase{"two", 2, false, PageKind::patientsList}, PageCase{"three", 3, false, PageKind::syncScreen},
                      PageCase{"four", 4, false, PageKind::manageDiseases},
                      PageCase{"five", 5, false, PageKind::manageCategory}, PageCase{"six", 6, false, PageKind::settings},
                      PageCase{"eleven", 11, false, PageKind::patientFolders},
                      PageCase{"twelve", 12, false, PageKind::folderFiles},
                      PageCase{"thirteen", 13, false, PageKind::localFolders},
                      PageCase{"fourteen", 14, false, PageKind::localFiles},
                      PageCase{"fieldsWithCategory", 51, true, PageKind::manageFields},
                      PageCase{"fieldsWithoutCategory", 51, false, PageKind::manageCategory}),
    [](const auto &info) { return std::string(info.param.name); });

// `flag` is the sidebar-expanded choice handed to forWidth, and `edge` is the expected right and
// bottom column padding.
struct ShellCase {
    const char *name;
    int width;
    bool flag;
    bool compact;
    bool sidebarExpanded;
    int gap;
    int edge;
};

void PrintTo(const ShellCase &c, std::ostream *out)
{
    *out << c.name;
}

class ShellLayoutTable : public ::testing::TestWithParam<ShellCase> {};

TEST_P(ShellLayoutTable, DecidesByWidth)
{
    const ShellCase &c = GetParam();
    const ShellLayout layout = ShellLayout::forWidth(c.width, c.flag);
    EXPECT_EQ(layout.compact, c.compact);
    EXPECT_EQ(layout.sidebarExpanded, c.sidebarExpanded);
    EXPECT_EQ(layout.headerGap, c.gap);
    // In every case the left padding is 0 and the top is 16; only the right and bottom follow the
    // width.
    EXPECT_EQ(layout.columnPadding, QMargins(0, 16, c.edge, c.edge));
}

// 1279 and 1280 straddle the threshold. Below it the layout is compact and the sidebar stays
// collapsed whatever `flag` asks, with gap 16 and edges 16. From 1280 the flag decides, the gap is
// 20 and the edges 24.
INSTANTIATE_TEST_SUITE_P(Widths, ShellLayoutTable,
                         ::testing::Values(ShellCase{"compactExpandedChoice", 1279, true, true, false, 16, 16},
                                           ShellCase{"compactCollapsedChoice", 1279, false, true, false, 16, 16},
                                           ShellCase{"fullExpanded", 1280, true, false, true, 20, 24},
                                           ShellCase{"fullCollapsed", 1280, false, false, false, 20, 24},
                                           ShellCase{"tiny", 400, true, true, false, 16, 16}),
                         [](const auto &info) { return std::string(info.param.name); });

struct SidebarCase {
    const char *name;
    int windowWidth;
    bool expanded;
    int panel;
    int margin;
    int tile;
    int icon;
};

void PrintTo(const SidebarCase &c, std::ostream *out)
{
    *out << c.name;
}

class SidebarMetricsTable : public ::testing::TestWithParam<SidebarCase> {};

TEST_P(SidebarMetricsTable, SizesByWindow)
{
    const SidebarCase &c = GetParam();
    const SidebarMetrics metrics = SidebarMetrics::forWindow(c.windowWidth, c.expanded);
    EXPECT_EQ(metrics.panelWidth, c.panel);
    EXPECT_EQ(metrics.margin, c.margin);
    EXPECT_EQ(metrics.brandTile, c.tile);
    EXPECT_EQ(metrics.brandIcon, c.icon);
}

// The sidebar steps at 1320. Below it the margin is 12, tile 44, icon 23 and a collapsed panel 76;
// at it they are 16, 48, 26 and 88. Expanded, the panel is 260 on both sides and only its inner
// sizes change.
INSTANTIATE_TEST_SUITE_P(Windows, SidebarMetricsTable,
                         ::testing::Values(SidebarCase{"collapsedBelow1320", 1319, false, 76, 12, 44, 23},
                                           SidebarCase{"collapsedAt1320", 1320, false, 88, 16, 48, 26},
                                           SidebarCase{"expandedBelow1320", 1319, true, 260, 12, 44, 23},
                                           SidebarCase{"expandedAt1320", 1320, true, 260, 16, 48, 26}),
                         [](const auto &info) { return std::string(info.param.name); });

struct HeaderCase {
    const char *name;
    int width;
    HeaderLayout::Arrangement arrangement;
    QMargins padding;
};

void PrintTo(const HeaderCase &c, std::ostream *out)
{
    *out << c.name;
}

class HeaderLayoutTable : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderLayoutTable, ArrangesByWidth)
{
    const HeaderLayout layout = HeaderLayout::forWidth(GetParam().width);
    EXPECT_EQ(layout.arrangement, GetParam().arrangement);
    EXPECT_EQ(layout.padding, GetParam().padding);
}

// QMargins takes left, top, right, bottom: narrow is 16 all round, wide is 24 at the sides and 20
// above and below.
const QMargins narrowPadding(16, 16, 16, 16);
const QMargins widePadding(24, 20, 24, 20);

// Two thresholds act independently. The arrangement is a full row from 1380, compact from 880 to
// 1379 and stacked below 880. The padding turns wide from 1040, so compactAt1040 and compactAt1039
// differ in padding alone.
INSTANTIATE_TEST_SUITE_P(
    Widths, HeaderLayoutTable,
    ::testing::Values(HeaderCase{"fullAt1380", 1380, HeaderLayout::Arrangement::fullRow, widePadding},
                      HeaderCase{"compactAt1379", 1379, HeaderLayout::Arrangement::compactRow, widePadding},
                      HeaderCase{"compactAt1040", 1040, HeaderLayout::Arrangement::compactRow, widePadding},
                      HeaderCase{"compactAt1039", 1039, HeaderLayout::Arrangement::compactRow, narrowPadding},
                      HeaderCase{"compactAt880", 880, HeaderLayout::Arrangement::compactRow, narrowPadding},
                      HeaderCase{"stackedAt879", 879, HeaderLayout::Arrangement::stacked, narrowPadding}),
    [](const auto &info) { return std::string(info.param.name); });

// Both inputs are strings, as the quota arrives; `amount`, `fill` and `percent` are what
// StorageUsage::from must produce from them.
struct UsageCase {
    const char *name;
    const char *used;
    const char *total;
    const char *amount;
    double fill;
    const char *percent;
};

void PrintTo(const UsageCase &c, std::ostream *out)
{
    *out << c.name;
}

class StorageUsageTable : public ::testing::TestWithParam<UsageCase> {};

TEST_P(StorageUsageTable, ReadsTheQuotaTexts)
{
    const UsageCase &c = GetParam();
    const StorageUsage usage = StorageUsage::from(QString::fromUtf8(c.used), QString::fromUtf8(c.total));
    EXPECT_EQ(usage.amountText, QString::fromUtf8(c.amount));
    // EXPECT_NEAR because the fill is a quotient of doubles; the 1e-4 tolerance keeps cases such
    // as 0.53/15 from failing on rounding.
    EXPECT_NEAR(usage.barFill, c.fill, 1e-4);
    EXPECT_EQ(usage.percentText, QString::fromUtf8(c.percent));
}

// The amount text repeats both inputs verbatim, trailing zeros like 20.00 included, even when they
// don't parse. The fill is used over total clamped to 1 (20/15 gives 1), while the percent is not
// clamped (133%). Halves round up: 0.25 of 10 is 2.5%, shown as 3%. Text that is not a finite
// number on either side (letters, nan, inf, or a value too large for a double) gives fill 0 and
// 0%, and so does 0 of 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, StorageUsageTable,
    ::testing::Values(UsageCase{"beforeRefresh", "0", "0", "0 / 0 GB", 0, "0% used"},
                      UsageCase{"small", "0.53", "15", "0.53 / 15 GB", 0.53 / 15, "4% used"},
                      UsageCase{"overTotal", "20.00", "15", "20.00 / 15 GB", 1, "133% used"},
                      UsageCase{"halfRoundsUp", "0.25", "10", "0.25 / 10 GB", 0.025, "3% used"},
                      UsageCase{"full", "15.00", "15", "15.00 / 15 GB", 1, "100% used"},
                      UsageCase{"notANumber", "x", "15", "x / 15 GB", 0, "0% used"},
                      UsageCase{"nanText", "nan", "15", "nan / 15 GB", 0, "0% used"},
                      UsageCase{"infText", "inf", "15", "inf / 15 GB", 0, "0% used"},
                      UsageCase{"overflowingText", "1e309", "15", "1e309 / 15 GB", 0, "0% used"},
                      UsageCase{"badTotal", "1.00", "n/a", "1.00 / n/a GB", 0, "0% used"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
