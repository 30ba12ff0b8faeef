/*
 * Implements the test copy hook: copying threads call pass through hook() before each chunk read,
 * while test code holds, releases or fails files. One mutex guards all state. release and openAll
 * change state under it and notify after unlocking, so waiting copies check again.
 */
#include "support/copy_gate.h"

#include <QCoreApplication>
#include <QThread>

void CopyGate::hold(const QString &file, qint64 atOffset)
{
    const std::lock_guard lock(m_mutex);
    m_held.insert(file, atOffset);
}

void CopyGate::release(const QString &file)
{
    {
        const std::lock_guard lock(m_mutex);
        m_held.remove(file);
    }
    m_released.notify_all();
}

void CopyGate::openAll()
{
    {
        const std::lock_guard lock(m_mutex);
        m_open = true;
        m_held.clear();
    }
    m_released.notify_all();
}

void CopyGate::failFrom(const QString &file, qint64 offset, const QString &text)
{
    const std::lock_guard lock(m_mutex);
    m_failures.insert(file, {offset, text});
}

QStringList CopyGate::waiting() const
{
    const std::lock_guard lock(m_mutex);
    return m_waiting;
}

int CopyGate::mostWaitingAtOnce() const
{
    const std::lock_guard lock(m_mutex);
    return m_mostWaiting;
}

bool CopyGate::passedOnUiThread() const
{
    const std::lock_guard lock(m_mutex);
    return m_passedOnUiThread;
}

TaskFileCopy::ChunkHook CopyGate::hook()
{
    return [this](const QString &file, qint64 offset) { return pass(file, offset); };
}

QString CopyGate::pass(const QString &file, qint64 offset)
{
    std::unique_lock lock(m_mutex);
    m_passedOnUiThread = m_passedOnUiThread || QThread::currentThread() == QCoreApplication::instance()->thread();
    // Failures are checked before holds: a read at or after the failure offset returns its text at
    // once. For example, failFrom at 4096 fails reads at 4096 and 8192 but not at 0.
    if (const auto failure = m_failures.constFind(file); failure != m_failures.cend() && offset >= failure->first)
        return failure->second;
    // A copy waits only at the exact offset it is held at; -1 stands for a file that is not held.
    if (!m_open && m_held.value(file, -1) == offset) {
        m_waiting.append(file);
        m_mostWaiting = qMax(m_mostWaiting, int(m_waiting.size()));
        // The wait unlocks the mutex, so other copies and the test thread can go on; it ends when
        // the gate opens or this file's hold is removed.
        m_released.wait(lock, [&] { return m_open || !m_held.contains(file); });
        m_waiting.removeOne(file);
    }
    // An empty text lets the read go on.
    return {};
}
