#include "support/main_view_screen_catalog.h"

#include "framework/app_theme.h"
#include "framework/overlay_host.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Renders the main view's pictures into /tmp for a look by eye; runs only
// when MAINVIEW_GRAB is set.
TEST(MainViewGrab, Screens)
{
    if (qEnvironmentVariableIsEmpty("MAINVIEW_GRAB"))
        GTEST_SKIP();
    AppTheme::apply(*qApp);
    for (const ScreenShot &shot : mainViewScreens()) {
        QWidget window;
        window.resize(shot.size);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        QWidget *screen = shot.make(&window);
        layout->addWidget(screen);
        new OverlayHost(&window);
        window.show();
        QTest::qWait(100);
        if (shot.prepare) {
            shot.prepare(screen);
            QTest::qWait(shot.settleMs);
        }
        EXPECT_TRUE(window.grab().save(QStringLiteral("/tmp/%1.png").arg(shot.name)));
    }
}

} // namespace
