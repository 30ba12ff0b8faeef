// The standard beside the runner's start-up: the least a Qt Widgets program
// does to show a window, a main window of the runner's size with one label,
// measured by startup_bench the same way as the runner.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Bare window")));
    window.resize(1280, 820);
    window.show();
    return QApplication::exec();
}
