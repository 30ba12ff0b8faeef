#include "support/test_window.h"

#include "framework/dialog_route.h"
#include "framework/page_route.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstddef>
#include <new>

namespace {

class OverlayHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *screen = new QWidget;
        pageButton = new QPushButton(QStringLiteral("Page"), screen);
        pageButton->setGeometry(100, 100, 200, 60);
        (void)w.navigator->push(new PageRoute(screen));
    }

    TestWindow w;
    QPushButton *pageButton = nullptr;
};

TEST_F(OverlayHostTest, CoversTheWindowAboveEverythingElse)
{
    EXPECT_EQ(OverlayHost::of(pageButton), w.overlay);
    EXPECT_EQ(w.overlay->geometry(), w.window.rect());
    auto *late = new QWidget(&w.window);
    late->show();
    EXPECT_EQ(w.window.children().last(), w.overlay) << "a child added later stays beneath";

    w.window.resize(500, 400);
    QTRY_COMPARE(w.overlay->geometry(), QRect(0, 0, 500, 400));
}

TEST_F(OverlayHostTest, InputReachesTheOverlaysAndPassesThroughEverywhereElse)
{
    QSignalSpy pageClicks(pageButton, &QPushButton::clicked);
    w.click(pageButton->geometry().center());
    EXPECT_EQ(pageClicks.count(), 1) << "an empty layer lets every click through";

    auto *overlay = new QPushButton(QStringLiteral("Overlay"));
    overlay->setGeometry(120, 110, 60, 30);
    w.overlay->add(overlay);
    QSignalSpy overlayClicks(overlay, &QPushButton::clicked);

    w.click(QPoint(150, 125));
    EXPECT_EQ(overlayClicks.count(), 1);
    EXPECT_EQ(pageClicks.count(), 1);

    w.click(QPoint(280, 150));
    EXPECT_EQ(pageClicks.count(), 2) << "beside the overlay the page is reached";

    overlay->move(400, 400);
    w.click(QPoint(150, 125));
    EXPECT_EQ(pageClicks.count(), 3) << "the layer follows its overlays when they move";

    delete overlay;
    w.click(QPoint(410, 410));
    EXPECT_EQ(overlayClicks.count(), 1);
}

// The layer's overlays lie above every dialog: Escape dismisses the highest
// one that can be dismissed first; one that cannot (a notice) is passed
// over, and once none is left the top dialog goes.
TEST_F(OverlayHostTest, EscapeDismissesTheHighestDismissibleOverlayBeforeTheTopDialog)
{
    auto *box = new QWidget;
    auto *field = new QLineEdit(box);
    box->setFixedSize(200, 100);
    auto *dialog = new DialogRoute(box, DialogRoute::ScrimTap::Closes);
    (void)w.navigator->push(dialog);
    ASSERT_TRUE(field->hasFocus());

    QStringList dismissed;
    auto *lower = new QLabel(QStringLiteral("lower"));
    auto *upper = new QLabel(QStringLiteral("upper"));
    w.overlay->add(lower, [&dismissed, lower] {
        dismissed << "lower";
        lower->hide();
    });
    w.overlay->add(upper, [&dismissed, upper] {
        dismissed << "upper";
        upper->hide();
    });
    w.overlay->add(new QLabel(QStringLiteral("notice")));

    const auto press = [this] { QTest::keyClick(w.window.windowHandle(), Qt::Key_Escape); };
    press();
    EXPECT_EQ(dismissed, QStringList({"upper"}));
    press();
    EXPECT_EQ(dismissed, QStringList({"upper", "lower"}));
    EXPECT_EQ(w.navigator->depth(), 2);
    press();
    EXPECT_EQ(dismissed.size(), 2);
    EXPECT_EQ(w.navigator->depth(), 1) << "then the dialog";
}

// Deleting a shown overlay takes its part of the layer's input with it: the
// page beneath takes the clicks there again.
TEST_F(OverlayHostTest, ADeletedOverlayLetsTheClicksWhereItLayThrough)
{
    QSignalSpy pageClicks(pageButton, &QPushButton::clicked);
    auto *overlay = new QLabel(QStringLiteral("list"));
    overlay->setGeometry(pageButton->geometry());
    w.overlay->add(overlay);
    w.click(pageButton->geometry().center());
    ASSERT_EQ(pageClicks.count(), 0) << "the overlay covers the button";

    delete overlay;
    w.click(pageButton->geometry().center());
    EXPECT_EQ(pageClicks.count(), 1);
}

// An overlay deleted while shown takes its Escape action with it. A later
// overlay may get the same address (the allocator may give it; here it is
// built in the same storage to make it certain): Escape passes it over
// like any notice and closes the dialog beneath.
TEST_F(OverlayHostTest, AnOverlayAtTheAddressOfADeletedOneInheritsNoEscapeAction)
{
    auto *box = new QWidget;
    box->setFixedSize(200, 100);
    (void)w.navigator->push(new DialogRoute(box, DialogRoute::ScrimTap::Closes));
    ASSERT_EQ(w.navigator->depth(), 2);

    alignas(QLabel) std::byte storage[sizeof(QLabel)];
    int listDismissals = 0;
    auto *list = new (storage) QLabel(QStringLiteral("list"));
    w.overlay->add(list, [&listDismissals] { ++listDismissals; });
    list->~QLabel();
    auto *notice = new (storage) QLabel(QStringLiteral("notice"));
    // Gone before the layer, which would delete it as its own.
    const auto destroyNotice = qScopeGuard([notice] { notice->~QLabel(); });
    w.overlay->add(notice);

    QTest::keyClick(w.window.windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(listDismissals, 0);
    EXPECT_EQ(w.navigator->depth(), 1) << "the dialog closes";
    EXPECT_TRUE(notice->isVisible());
}

TEST(OverlayHostOf, AWindowWithoutTopLayerHasNone)
{
    QWidget window;
    auto *child = new QWidget(&window);
    EXPECT_EQ(OverlayHost::of(child), nullptr);
    EXPECT_EQ(OverlayHost::of(nullptr), nullptr);
}

} // namespace
