#include "mainview/main_view_fixture.h"

#include "support/wait_bounds.h"
#include "view/main/page_host.h"
#include "view/settings/desktop_settings_page.h"

#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <ostream>
#include <string>

namespace {

struct BarsCase {
    const char *name;
    QSize window;
    // The page is narrower than its widest card and scrolls sideways too.
    bool sideways;
};

void PrintTo(const BarsCase &c, std::ostream *out)
{
    *out << c.name;
}

class SettingsScrollBars : public MainViewTest, public ::testing::WithParamInterface<BarsCase> {};

// The settings page fills the main view's rounded card; its scroll bars run
// only where the card's edges are straight, so no bar is cut by a corner.
TEST_P(SettingsScrollBars, StayInsideTheCardsRounding)
{
    const BarsCase &c = GetParam();
    drive->updatePage(6);
    window.window.resize(c.window);
    DesktopMainView *view = showMainView(c.window.width());
    QScrollArea *scroll = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto *page = view->findChild<DesktopSettingsPage *>();
            scroll = page ? page->findChild<QScrollArea *>() : nullptr;
            return scroll && laidOut(view) && scroll->verticalScrollBar()->isVisible();
        },
        workTimeoutMs));
    EXPECT_EQ(scroll->horizontalScrollBar()->isVisible(), c.sideways);

    PageHost *host = view->pageHost();
    QPainterPath card;
    card.addRoundedRect(QRectF(host->rect()), PageHost::radius, PageHost::radius);
    for (const QScrollBar *bar : {scroll->verticalScrollBar(), scroll->horizontalScrollBar()}) {
        if (!bar->isVisible())
            continue;
        // The centres of the bar's corner pixels, in the card.
        const QRectF place =
            QRectF(bar->rect()).translated(bar->mapTo(host, QPoint(0, 0))).adjusted(0.5, 0.5, -0.5, -0.5);
        for (const QPointF corner : {place.topLeft(), place.topRight(), place.bottomLeft(), place.bottomRight()}) {
            EXPECT_TRUE(card.contains(corner))
                << (bar->orientation() == Qt::Vertical ? "vertical" : "horizontal") << " bar corner " << corner.x()
                << "," << corner.y() << " outside the card " << host->width() << "x" << host->height();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, SettingsScrollBars,
                         ::testing::Values(BarsCase{"low1280", QSize(1280, 700), false},
                                           BarsCase{"narrowest1100", QSize(1100, 600), false},
                                           BarsCase{"small800", QSize(800, 600), true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
