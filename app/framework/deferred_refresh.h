#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class ChangeNotifier;

// Turns any number of notifications into one refresh of a screen, run from
// the event loop after the notifying code has finished. Owned by the screen,
// so no refresh runs once the screen is gone.
class DeferredRefresh : public QObject {
    Q_OBJECT
public:
    DeferredRefresh(QObject *owner, std::function<void()> refresh);

    // Schedules a refresh on every change of `notifier`.
    void listen(const ChangeNotifier *notifier);
    void schedule();
    bool isPending() const;

private:
    std::function<void()> m_refresh;
    QTimer m_timer;
};
