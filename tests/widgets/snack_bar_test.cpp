/*
 * Checks floating snack bars shown on a navigator's overlay. Bars queued for one window show one
 * at a time in order, sit 16 px in from the window's sides and bottom, and follow resizes. The
 * sink shows a bar only for a non-null, visible page. SnackBar::current gives the bar now showing
 * for a navigator, or null.
 */
#include "support/test_window.h"

#include "widgets/snack_bar.h"
#include "widgets/window_snack_bar_sink.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

TEST(SnackBarTest, BarsOfOneWindowShowOneAtATimeInOrder)
{
    TestWindow w;
    // 50 ms durations keep each wait for a bar's removal short.
    SnackBar::show(w.navigator, QStringLiteral("File saved: a.pdf"), SnackBar::Kind::success, 50);
    SnackBar::show(w.navigator, QStringLiteral("Download failed: disk full"), SnackBar::Kind::failure, 50);

    QPointer<SnackBar> first = SnackBar::current(w.navigator);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(), QStringLiteral("File saved: a.pdf"));
    EXPECT_EQ(first->kind(), SnackBar::Kind::success);
    // Only one bar is a child of the overlay while the second waits its turn.
    EXPECT_EQ(w.overlay->findChildren<SnackBar *>().size(), 1);
    // Floating: 16 px from the window's sides and bottom.
    EXPECT_EQ(first->geometry(), QRect(16, 700 - 16 - first->height(), 1000 - 32, first->height()));

    // The QPointer turns null once the first bar is deleted, and only then does the second one
    // show.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 2000));
    SnackBar *second = SnackBar::current(w.navigator);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text(), QStringLiteral("Download failed: disk full"));
    EXPECT_EQ(second->kind(), SnackBar::Kind::failure);

    ASSERT_TRUE(QTest::qWaitFor([&] { return SnackBar::current(w.navigator) == nullptr; }, 2000));
}

TEST(SnackBarTest, FollowsTheWindowsWidth)
{
    TestWindow w;
    SnackBar::show(w.navigator, QStringLiteral("Saved"), SnackBar::Kind::success);
    w.window.resize(600, 500);
    QCoreApplication::processEvents();
    SnackBar *bar = SnackBar::current(w.navigator);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->geometry().width(), 600 - 32);
    // QRect::bottom() is one less than the exclusive bottom edge, hence the +1.
    EXPECT_EQ(bar->geometry().bottom() + 1, w.window.height() - 16);
}

TEST(SnackBarTest, SinkShowsOnlyOverAPageStillShown)
{
    TestWindow w;
    WindowSnackBarSink sink;
    auto *page = new QWidget(w.navigator);
    page->hide();
    // Neither the hidden page nor the null page gets a bar.
    sink.show(page, QStringLiteral("hidden"), SnackBarSink::Tone::success, 1000);
    sink.show(nullptr, QStringLiteral("gone"), SnackBarSink::Tone::success, 1000);
    EXPECT_EQ(SnackBar::current(w.navigator), nullptr);

    page->show();
    sink.show(page, QStringLiteral("Download failed: 404"), SnackBarSink::Tone::failure, 1000);
    SnackBar *bar = SnackBar::current(w.navigator);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->kind(), SnackBar::Kind::failure);
    EXPECT_EQ(bar->text(), QStringLiteral("Download failed: 404"));
}

} // namespace
