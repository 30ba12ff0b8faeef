// vandro-screens: renders every screen and shared element offscreen into
// PNG files, for comparing them with the sizes and colours they should have.
// Usage: vandro-screens [folder [part of a name]]; with a part, only the
// shots whose names hold it.
#include "support/screen_catalog.h"

#include "framework/app_theme.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    AppTheme::apply(application);

    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/screens");
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QDir().mkpath(folder);

    int failures = 0;
    for (const ScreenShot &shot : screenCatalog()) {
        if (!shot.name.contains(only))
            continue;
        QWidget window;
        QWidget *screen = placeShot(shot, window);
        window.show();
        QTest::qWait(50);
        if (shot.prepare)
            shot.prepare(screen);
        // Every shot is taken once the layout has settled.
        QTest::qWait(shot.settleMs);
        const QString path = QDir(folder).filePath(shot.name + QStringLiteral(".png"));
        if (!window.grab().save(path)) {
            std::fprintf(stderr, "vandro-screens: cannot write %s\n", qPrintable(path));
            ++failures;
            continue;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return failures == 0 ? 0 : 1;
}
