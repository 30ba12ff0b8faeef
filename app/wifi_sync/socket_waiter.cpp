/*
 * Turns socket signals and two single-shot timers into one wake-up signal for a waiting coroutine.
 * The timers post their expiry through a queue, where it sets a flag before waking the wait. Each
 * wait takes a fresh number, so a silence timed for an earlier wait cannot end a later one. Once
 * the deadline has passed, every later wait returns false at once.
 */
#include "wifi_sync/socket_waiter.h"

#include <QCoroSignal>

SocketWaiter::SocketWaiter(QAbstractSocket *socket, std::chrono::milliseconds deadline)
{
    connect(socket, &QIODevice::readyRead, this, &SocketWaiter::woke);
    connect(socket, &QAbstractSocket::connected, this, &SocketWaiter::woke);
    connect(socket, &QAbstractSocket::disconnected, this, &SocketWaiter::woke);
    connect(socket, &QAbstractSocket::errorOccurred, this, &SocketWaiter::woke);
    m_deadline.setSingleShot(true);
    m_inactivity.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { expireLater(m_wait, true); });
    connect(&m_inactivity, &QTimer::timeout, this, [this] { expireLater(m_wait, false); });
    if (deadline.count() > 0)
        m_deadline.start(deadline);
}

QCoro::Task<bool> SocketWaiter::wait(std::chrono::milliseconds inactivity)
{
    if (m_deadlinePassed)
        co_return false;
    // Numbers start at 1, so 0 can mean that no wait is running.
    m_wait = ++m_waits;
    m_silent = false;
    if (inactivity.count() > 0)
        m_inactivity.start(inactivity);
    co_await qCoro(this, &SocketWaiter::woke);
    m_inactivity.stop();
    m_wait = 0;
    co_return !m_deadlinePassed && !m_silent;
}

void SocketWaiter::expireLater(quint64 wait, bool deadline)
{
    auto expire = [this, wait, deadline] {
        // The deadline ends whichever wait runs now: the one it fired in may
        // have been woken by the socket meanwhile and another begun.
        if (deadline) {
            m_deadlinePassed = true;
            if (m_wait != 0)
                emit woke();
            return;
        }
        // A silence that fired during wait 3 but runs after wait 4 began is dropped here.
        if (wait == 0 || wait != m_wait)
            return;
        m_silent = true;
        emit woke();
    };
    QMetaObject::invokeMethod(this, expire, Qt::QueuedConnection);
}
