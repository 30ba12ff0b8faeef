/*
 * Drives the main view's page number through the drive service and checks what its page host
 * shows. It checks which page kind each number gives, which sidebar item is selected, and when the
 * host keeps its page object or builds a new one. It also checks that changes made in one
 * event-loop turn are applied together afterwards. settledPage is the common step: every check
 * reads the host only after it, since a switch does not take effect while the caller's handler is
 * still running.
 */
#include "mainview/main_view_fixture.h"

#include "model/response/category_data.h"
#include "view/home/desktop_home.h"
#include "view/main/modern_sidebar.h"
#include "view/main/page_host.h"
#include "view/main/sidebar_item.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The page shown once the host has applied the last change.
QWidget *settledPage(PageHost *host)
{
    // Three turns of events, each followed by the deferred deletes that processEvents alone
    // doesn't run, so a replaced page is really destroyed and a QPointer to it reads null.
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return host->page();
}

struct SwitchCase {
    const char *name;
    // Each step: the page number and whether the page object stays.
    std::vector<std::pair<int, bool>> steps;
};

void PrintTo(const SwitchCase &c, std::ostream *out)
{
    *out << c.name;
}

class PageSwitch : public MainViewTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(PageSwitch, KeepsThePageWhileTheKindStays)
{
    DesktopMainView *view = showMainView();
    PageHost *host = view->pageHost();
    // A QPointer, so a page destroyed by a switch shows up as null instead of dangling.
    QPointer<QWidget> previous = settledPage(host);
    ASSERT_TRUE(previous);
    for (const auto &[page, kept] : GetParam().steps) {
        SCOPED_TRACE(page);
        drive->updatePage(page);
        QWidget *shown = settledPage(host);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        if (kept) {
            EXPECT_EQ(shown, previous.data());
        } else {
            EXPECT_NE(shown, previous.data());
            // The page it replaced is gone, not hidden somewhere.
            EXPECT_TRUE(previous.isNull());
        }
        // Each step is compared with the page of the step before, so a kept step means unchanged
        // since the previous number.
        previous = shown;
    }
}

// 0, 1 and unknown numbers all resolve to home, so moving among them keeps the home object. 11 and
// 12 are different kinds and each entry builds a new page. Home reached from settings is a new
// object too.
INSTANTIATE_TEST_SUITE_P(Sequences, PageSwitch,
                         ::testing::Values(SwitchCase{"homeKeptBetweenZeroAndOne", {{0, true}, {1, true}, {0, true}}},
                                           SwitchCase{"foldersFreshOnEachEntry", {{11, false}, {12, false}, {11, false}}},
                                           SwitchCase{"sameNumberKeepsThePage", {{11, false}, {11, true}}},
                                           SwitchCase{"unknownNumbersKeepHome", {{7, true}, {50, true}, {-1, true}}},
                                           SwitchCase{"backHomeIsFresh", {{6, false}, {1, false}}}),
                         [](const auto &info) { return std::string(info.param.name); });

struct ShownCase {
    const char *name;
    int page;
    PageKind kind;
    const char *selected; // "" for no item
};

void PrintTo(const ShownCase &c, std::ostream *out)
{
    *out << c.name;
}

class PageShown : public MainViewTest, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(PageShown, ShowsThePageAndSelectsItsItem)
{
    DesktopMainView *view = showMainView();
    const ShownCase &c = GetParam();
    drive->updatePage(c.page);
    QWidget *page = settledPage(view->pageHost());
    EXPECT_EQ(view->pageHost()->pageKind(), c.kind);
    EXPECT_EQ(qobject_cast<DesktopHome *>(page) != nullptr, c.kind == PageKind::home);
    for (SidebarItem *item : view->sidebar()->items()) {
        SCOPED_TRACE(item->text().toStdString());
        // Cases naming no item expect every item unselected, so only page 1 itself selects Home,
        // not the numbers that fall back to home.
        EXPECT_EQ(item->isSelected(), item->text() == QString::fromUtf8(c.selected));
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, PageShown,
                         ::testing::Values(ShownCase{"home", 1, PageKind::home, "Home"},
                                           ShownCase{"zero", 0, PageKind::home, ""},
                                           ShownCase{"seven", 7, PageKind::home, ""},
                                           ShownCase{"fifty", 50, PageKind::home, ""},
                                           ShownCase{"fiftyTwo", 52, PageKind::home, ""},
                                           ShownCase{"minusOne", -1, PageKind::home, ""},
                                           ShownCase{"cloudSync", 3, PageKind::syncScreen, "Cloud Sync"},
                                           ShownCase{"settings", 6, PageKind::settings, "Settings"},
                                           ShownCase{"patientList", 2, PageKind::patientsList, ""},
                                           ShownCase{"diseases", 4, PageKind::manageDiseases, ""},
                                           ShownCase{"folders", 11, PageKind::patientFolders, ""},
                                           ShownCase{"localFiles", 14, PageKind::localFiles, ""},
                                           ShownCase{"fieldsWithoutCategory", 51, PageKind::manageCategory, ""}),
                         [](const auto &info) { return std::string(info.param.name); });

using PageArea = MainViewTest;

TEST_F(PageArea, CategoryFieldsPageWithASelectedCategory)
{
    DesktopMainView *view = showMainView();
    CategoryData category;
    category.id = 5;
    category.title = QStringLiteral("Cardiology");
    // The category is set before the page, so 51 resolves with a category to the fields page
    // instead of the category page.
    drive->updateCategoryData(category);
    drive->updatePage(51);
    settledPage(view->pageHost());
    EXPECT_EQ(view->pageHost()->pageKind(), PageKind::manageFields);
}

TEST_F(PageArea, ChangesInOneTurnAreAppliedOnce)
{
    DesktopMainView *view = showMainView();
    QPointer<QWidget> home = settledPage(view->pageHost());
    // A record opened: the page and the record's folder in one handler.
    drive->updatePage(11, QStringLiteral("42/Anna"), QStringLiteral("Anna"));
    drive->updateFolderFiles(QStringLiteral("42/Anna"), QStringLiteral("Anna"));
    // No event has run since the two updates, so the host still holds the home page: the change
    // waits for the event loop and is then applied once.
    EXPECT_EQ(view->pageHost()->page(), home.data());
    QPointer<QWidget> folders = settledPage(view->pageHost());
    EXPECT_EQ(view->pageHost()->pageKind(), PageKind::patientFolders);
    EXPECT_TRUE(home.isNull());
    drive->updatePage(12);
    drive->updatePage(11);
    // Seen only as 11 again: the folders page stays.
    EXPECT_EQ(settledPage(view->pageHost()), folders.data());
}

TEST_F(PageArea, APageThatSwitchesFromItsOwnClickOutlivesTheClick)
{
    DesktopMainView *view = showMainView();
    QWidget *home = settledPage(view->pageHost());
    auto *open = new QPushButton(QStringLiteral("Open"), home);
    open->show();
    QString seenAfterSwitch;
    QObject::connect(open, &QPushButton::clicked, open, [&, open] {
        drive->updatePage(11);
        // The handler goes on using its page after the switch.
        seenAfterSwitch = open->text() + QString::number(open->parentWidget()->width() > 0);
    });
    // The click runs the handler synchronously. The handler reads its button and that button's
    // parent after updatePage, so the page must still exist with a width at that moment; the host
    // cannot delete it during the switch.
    QTest::mouseClick(open, Qt::LeftButton);
    EXPECT_EQ(seenAfterSwitch, QStringLiteral("Open1"));
    settledPage(view->pageHost());
    EXPECT_EQ(view->pageHost()->pageKind(), PageKind::patientFolders);
}

TEST_F(PageArea, TheNextMainViewOpensOnThePageShownBefore)
{
    // The page is set before any main view exists; the new view takes both its page and its
    // selected sidebar item from that earlier state.
    drive->updatePage(6);
    DesktopMainView *view = showMainView();
    EXPECT_EQ(view->pageHost()->pageKind(), PageKind::settings);
    EXPECT_TRUE(view->sidebar()->item(QStringLiteral("Settings"))->isSelected());
}

} // namespace
