/*
 * Checks how the main view lays out its sidebar, header and page across window widths. Each width
 * case sets a width, clicks the sidebar toggle a given number of times, and waits until the
 * sidebar's shown width settles before comparing its state and the geometry of the header and
 * page. The fixed tests follow the sidebar across a compact round trip, check a toggle in the
 * compact layout, check the first start at full width, and check that a stored offline-mode
 * preference is restored after the view appears.
 */
#include "mainview/main_view_fixture.h"

#include "platform/preferences.h"
#include "view/main/modern_header.h"
#include "view/main/modern_sidebar.h"
#include "view/main/mode_card.h"
#include "view/main/page_host.h"
#include "widgets/text_montserrat.h"

#include <QAbstractButton>
#include <QTest>

#include <ostream>
#include <string>

namespace {

// True once the width the sidebar shows equals the panel width its metrics ask for; tests poll
// this with QTRY before reading the layout.
bool settled(const ModernSidebar *sidebar)
{
    return sidebar->shownPanelWidth() == sidebar->metrics().panelWidth;
}

// One window width and the layout it must give: toggle clicks made first, whether the sidebar ends
// expanded, the shown panel width, the sidebar's margin on each side, the free pixels right of and
// below the page, and the rows between the header and the page.
struct WidthCase {
    const char *name;
    int width;
    int toggles;
    bool expanded;
    int panel;
    int margin;
    int edge;
    int gap;
};

void PrintTo(const WidthCase &c, std::ostream *out)
{
    *out << c.name;
}

class ShellWidth : public MainViewTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(ShellWidth, LaysOutSidebarAndColumn)
{
    const WidthCase &c = GetParam();
    DesktopMainView *view = showMainView(c.width);
    for (int i = 0; i < c.toggles; ++i)
        view->sidebar()->toggleButton()->click();
    ModernSidebar *sidebar = view->sidebar();
    // Reading the state before the width settles would catch an in-between width.
    QTRY_VERIFY(settled(sidebar));
    EXPECT_EQ(sidebar->isExpanded(), c.expanded);
    EXPECT_EQ(sidebar->showsBrandText(), c.expanded);
    EXPECT_EQ(sidebar->shownPanelWidth(), c.panel);
    // The layout follows the sidebar's new width in the next turn.
    QTRY_COMPARE(sidebar->width(), c.panel + 2 * c.margin);

    // The header starts where the sidebar ends: for compact1279, 76 + 2 * 12 = 100.
    QTRY_COMPARE(view->header()->geometry().left(), sidebar->width());
    const QRect page = view->pageHost()->geometry();
    const QRect header = view->header()->geometry();
    EXPECT_EQ(header.top(), 16);
    // QRect::right() is left + width - 1, so this counts the whole pixels left free beyond the
    // page's right edge, e.g. 24 at 1280.
    EXPECT_EQ(view->width() - 1 - page.right(), c.edge);
    EXPECT_EQ(view->height() - 1 - page.bottom(), c.edge);
    // bottom() is also inclusive, so the extra 1 leaves only the rows strictly between header and
    // page.
    EXPECT_EQ(page.top() - header.bottom() - 1, c.gap);
}

// The rows sit on both sides of two boundaries: 1279 vs 1280 switches compact to full, and 1319 vs
// 1320 widens the collapsed panel from 76 to 88 and its margin from 12 to 16.
INSTANTIATE_TEST_SUITE_P(Widths, ShellWidth,
                         ::testing::Values(WidthCase{"compact1279", 1279, 0, false, 76, 12, 16, 16},
                                           WidthCase{"full1280", 1280, 0, true, 260, 12, 24, 20},
                                           WidthCase{"collapsed1280", 1280, 1, false, 76, 12, 24, 20},
                                           WidthCase{"collapsed1319", 1319, 1, false, 76, 12, 24, 20},
                                           WidthCase{"collapsed1320", 1320, 1, false, 88, 16, 24, 20},
                                           WidthCase{"full1920", 1920, 0, true, 260, 16, 24, 20},
                                           WidthCase{"compactToggled", 1100, 1, false, 76, 12, 16, 16}),
                         [](const auto &info) { return std::string(info.param.name); });

using Shell = MainViewTest;

// Narrowing into the compact layout collapses the sidebar, and widening back does not expand it
// again until the toggle is clicked.
TEST_F(Shell, NarrowedThenWidenedStaysCollapsedUntilToggled)
{
    DesktopMainView *view = showMainView(1280);
    ASSERT_TRUE(view->sidebar()->isExpanded());
    resizeWindow(1279);
    EXPECT_TRUE(view->isCompact());
    QTRY_VERIFY(!view->isSidebarExpanded());
    resizeWindow(1280);
    EXPECT_FALSE(view->isCompact());
    EXPECT_FALSE(view->sidebar()->isExpanded());
    view->sidebar()->toggleButton()->click();
    EXPECT_TRUE(view->sidebar()->isExpanded());
    QTRY_COMPARE(view->sidebar()->shownPanelWidth(), 260);
}

// In the compact layout a click briefly sets the view's expanded flag, but the sidebar stays
// collapsed at 76, and the flag falls back to false.
TEST_F(Shell, ToggleInTheCompactLayoutChangesNothing)
{
    DesktopMainView *view = showMainView(1100);
    QTRY_VERIFY(!view->isSidebarExpanded());
    QTRY_VERIFY(settled(view->sidebar()));
    view->sidebar()->toggleButton()->click();
    EXPECT_TRUE(view->isSidebarExpanded());
    EXPECT_FALSE(view->sidebar()->isExpanded());
    EXPECT_EQ(view->sidebar()->metrics().panelWidth, 76);
    EXPECT_TRUE(settled(view->sidebar()));
    QTRY_VERIFY(!view->isSidebarExpanded());
    EXPECT_FALSE(view->sidebar()->isExpanded());
}

TEST_F(Shell, FirstStartAtFullWidthIsExpanded)
{
    // Built before it has its window's width, the view is not yet narrow.
    DesktopMainView *view = showMainView(1440);
    // One pass of the event loop lets queued layout work run before the state is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->isSidebarExpanded());
    EXPECT_TRUE(view->sidebar()->isExpanded());
}

TEST_F(Shell, RestoresTheStoredModeAfterItsFirstFrame)
{
    // The offline-mode preference is stored before the view is built, and the drive, backend and
    // mode card must all reflect it once the view has shown.
    prefs().setBool(QStringLiteral("desktop_offline_mode"), true);
    DesktopMainView *view = showMainView();
    QTRY_VERIFY(drive->offlineMode());
    EXPECT_EQ(drive->backend(), StorageBackend::device);
    QTRY_COMPARE(view->header()->modeCard()->titleText()->text(), QStringLiteral("Offline Mode"));
}

} // namespace
