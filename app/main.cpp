#include "main.h"

#include <QApplication>
#include <QWidget>

int appMain(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Vandro"));
    window.resize(1280, 820);
    window.show();
    return application.exec();
}
