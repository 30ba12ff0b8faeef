#pragma once

#include <QAbstractSocket>
#include <QObject>
#include <QTimer>

#include <QCoroTask>

#include <chrono>

// Lets a coroutine wait for news on a socket (data, the connection made,
// closed or failed) under a deadline for the whole exchange and a limit on
// each silence.
class SocketWaiter : public QObject {
    Q_OBJECT

public:
    // `deadline` counts from now; zero: none.
    SocketWaiter(QAbstractSocket *socket, std::chrono::milliseconds deadline);

    // False when the deadline or `inactivity` (zero: none) passed before
    // anything happened on the socket. The caller checks the socket first:
    // news from before the wait does not wake it.
    QCoro::Task<bool> wait(std::chrono::milliseconds inactivity);

signals:
    void woke();

private:
    // From a timer: the deadline wakes whichever wait runs, a silence only
    // the wait `wait` it was timed for, if that still runs. Queued, because
    // the woken coroutine may end and delete this waiter with its timers.
    void expireLater(quint64 wait, bool deadline);

    QTimer m_deadline;
    QTimer m_inactivity;
    quint64 m_wait = 0;       // the number of the running wait; 0: none
    quint64 m_waits = 0;
    bool m_deadlinePassed = false;
    bool m_silent = false;
};
