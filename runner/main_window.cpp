#include "main_window.h"

#include "register_generated_plugins.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace {

constexpr QSize minimumFrameSize(1100, 720);
constexpr QSize contentSize(1280, 820);

} // namespace

MainWindow::MainWindow(Entry entry)
    : m_host(new AppHost(this))
{
    setCentralWidget(m_host);
    applyMinimumFrameSize();
    resize(contentSize);
    setWindowTitle(QStringLiteral("Vandro"));

    RegisterGeneratedPlugins(m_host->registry());
    // Queued, so App's entry only ever sees a complete registry.
    QTimer::singleShot(0, m_host, [host = m_host, entry = std::move(entry)] { entry(*host); });
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    applyMinimumFrameSize();
    // Centred once the native window exists and knows what frame it can.
    if (!m_centred) {
        m_centred = true;
        centreOnScreen();
    }
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    // The window manager reports its frame only once it has framed the window.
    applyMinimumFrameSize();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    // A stray top-level window must not keep the process alive.
    if (event->isAccepted())
        QCoreApplication::quit();
}

// The minimum holds for the whole frame, so the client area may shrink by
// the frame's extents.
void MainWindow::applyMinimumFrameSize()
{
    setMinimumSize(minimumFrameSize - (frameGeometry().size() - geometry().size()));
}

void MainWindow::centreOnScreen()
{
    const QScreen *target = screen();
    if (!target)
        return;
    move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, frameGeometry().size(),
                             target->availableGeometry())
             .topLeft());
}
