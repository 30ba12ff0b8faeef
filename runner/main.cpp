#include "application_identity.h"
#include "main_window.h"
#include "platform/heap_tuning.h"

#include <QApplication>

int main(int argc, char **argv)
{
    keepFreedHeapForReuse();
    QApplication application(argc, argv);
    applyApplicationIdentity();
    // Closing the last window ends the process; no window state is restored
    // at the next start.
    QApplication::setQuitOnLastWindowClosed(true);
    MainWindow window;
    window.show();
    return QApplication::exec();
}
