#pragma once

#include "app_host.h"

#include <QMainWindow>

#include <functional>

// The application's one window: it hosts App's interface, registers the
// platform plug-ins and then starts App's entry.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    using Entry = std::function<void(AppHost &)>;

    // `entry` runs from the event loop, after every plug-in is registered.
    explicit MainWindow(Entry entry = &AppHost::start);

    AppHost &host() const { return *m_host; }

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void applyMinimumFrameSize();
    void centreOnScreen();

    AppHost *m_host;
    bool m_centred = false;
};
