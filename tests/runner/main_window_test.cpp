/*
 * Shows the main window and checks its title, central widget, content size, centring on the screen
 * and minimum frame size. It then checks that the entry callback runs exactly once after
 * construction, with every plug-in channel already registered. Finally it checks that closing the
 * window ends the application's event loop even while another top-level widget stays open.
 */
#include "main_window.h"
#include "runner/plugin_names.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>

// Lets googletest print a QSize in a failing comparison as width x height, such as 1280x820.
static void PrintTo(const QSize &size, std::ostream *out)
{
    *out << size.width() << "x" << size.height();
}

namespace {

// An entry callback that does nothing, for tests that only need the window itself.
void noEntry(AppHost &)
{
}

TEST(MainWindow, OpensAtItsContentSizeCentredOnTheScreen)
{
    MainWindow window(noEntry);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(window.windowTitle(), "Vandro");
    EXPECT_EQ(window.centralWidget(), &window.host());
    EXPECT_EQ(window.host().size(), QSize(1280, 820));
    // The offscreen screen is smaller than the window, and that platform
    // nudges a window that overhangs it by the frame's width.
    const QMargins frame = window.windowHandle()->frameMargins();
    // For example, frame margins of 5 on the left and 30 on top allow 31 pixels; the extra 1
    // absorbs each centre being rounded to a whole pixel.
    const int slack = 1 + std::max(frame.left(), frame.top());
    const QPoint offset = window.frameGeometry().center() - window.screen()->availableGeometry().center();
    EXPECT_LE(std::abs(offset.x()), slack) << offset.x();
    EXPECT_LE(std::abs(offset.y()), slack) << offset.y();
}

TEST(MainWindow, ResizesFreelyDownToTheMinimumFrameSize)
{
    MainWindow window(noEntry);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    window.resize(1500, 900);
    EXPECT_EQ(window.size(), QSize(1500, 900));
    window.resize(800, 600);
    // An 800x600 request is held at a minimum frame of 1100x720, which includes the title bar and
    // borders.
    EXPECT_EQ(window.frameGeometry().size(), QSize(1100, 720));
}

TEST(MainWindow, StartsAppOnlyOnceEveryPluginIsRegistered)
{
    int entries = 0;
    QStringList registeredAtEntry;
    MainWindow window([&](AppHost &host) {
        ++entries;
        registeredAtEntry = host.registry().registeredNames();
    });
    // The entry is not called from the constructor; it runs only once the event loop turns, which
    // qWaitFor drives below.
    EXPECT_EQ(entries, 0);

    ASSERT_TRUE(QTest::qWaitFor([&] { return entries > 0; }));
    EXPECT_EQ(entries, 1);
    // QStringList equality compares element by element, so this checks both the set of names and
    // their order when the entry runs.
    EXPECT_EQ(registeredAtEntry, expectedPluginNames());
}

TEST(MainWindow, ClosingItQuitsEvenWithAnotherWindowOpen)
{
    MainWindow window(noEntry);
    window.show();
    QWidget stray;
    stray.show();

    // A zero-delay shot queues the close, so it runs only after exec has started the loop.
    QTimer::singleShot(0, &window, &QWidget::close);
    // Only a failure reaches this: the loop would otherwise never end.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(30000);

    // A return of 0 means the quit came from closing the window; if the watchdog fires, exec
    // returns 1.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(window.isVisible());
}

} // namespace
