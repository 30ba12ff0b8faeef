#include "support/focus_marks.h"
#include "support/screen_catalog.h"

#include "framework/app_style.h"
#include "widgets/loading_widget.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

// Far above the 200 ms a focus mark takes to grow in on a busy machine; a
// missing mark fails after it rather than after a whole work timeout.
constexpr int markTimeoutMs = 5000;
// How long a screen may take to load what it shows before it is walked
// all the same (a screen caught loading has its stops too).
constexpr int loadTimeoutMs = 10000;

} // namespace

void PrintTo(const ScreenShot &shot, std::ostream *os)
{
    *os << shot.name.toStdString();
}

namespace {

// Every page and dialog of the catalogue of screens, in the application's
// style, whose focus rings on plain buttons are its own.
class EveryScreen : public ::testing::TestWithParam<ScreenShot> {
public:
    static void SetUpTestSuite()
    {
        platformStyle = QApplication::style()->name();
        QApplication::setStyle(new AppStyle);
    }

    static void TearDownTestSuite() { QApplication::setStyle(QStyleFactory::create(platformStyle)); }

protected:
    // The screen shown and settled, as the doctor finds it.
    void show()
    {
        QWidget *screen = placeShot(GetParam(), window);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QCoreApplication::processEvents();
        if (GetParam().prepare)
            GetParam().prepare(screen);
        QCoreApplication::processEvents();
        (void)QTest::qWaitFor(
            [this] {
                const QList<LoadingWidget *> busy = window.findChildren<LoadingWidget *>();
                return std::none_of(busy.cbegin(), busy.cend(), [](const LoadingWidget *w) { return w->isVisible(); });
            },
            loadTimeoutMs);
    }

    QWidget window;

private:
    static inline QString platformStyle;
};

TEST_P(EveryScreen, EveryTabStopShowsTheFocus)
{
    show();
    const QStringList unmarked = unmarkedTabStops(&window, markTimeoutMs);
    EXPECT_TRUE(unmarked.isEmpty()) << "no focus mark on: " << unmarked.join(QStringLiteral("; ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(, EveryScreen, ::testing::ValuesIn(screenCatalog()), [](const auto &info) {
    std::string name = info.param.name.toStdString();
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

} // namespace
