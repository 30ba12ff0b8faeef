#pragma once

#include "support/wait_bounds.h"

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

// The global pool limited to `threads` for the life of the object. Putting
// the old limit back also frees work that a fault left waiting for a thread.
class PoolLimit {
public:
    explicit PoolLimit(int threads)
        : m_old(QThreadPool::globalInstance()->maxThreadCount())
    {
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
    }
    ~PoolLimit() { QThreadPool::globalInstance()->setMaxThreadCount(m_old); }
    PoolLimit(const PoolLimit &) = delete;
    PoolLimit &operator=(const PoolLimit &) = delete;

private:
    int m_old;
};

// Holds every thread of the global pool with a job that waits for release()
// (or the destructor). A job gives up after the wait bound, so a fault that
// waits for the pool fails its test instead of hanging the run.
class BusyPool {
public:
    BusyPool()
    {
        QThreadPool *const pool = QThreadPool::globalInstance();
        for (int i = 0; i < pool->maxThreadCount(); ++i) {
            m_jobs.push_back(QtConcurrent::run(pool, [this] { hold(); }));
        }
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::milliseconds(workTimeoutMs),
                           [&] { return m_holding == int(m_jobs.size()); });
    }
    ~BusyPool()
    {
        release();
        for (QFuture<void> &job : m_jobs)
            job.waitForFinished();
    }
    BusyPool(const BusyPool &) = delete;
    BusyPool &operator=(const BusyPool &) = delete;

    // Whether every pool thread is still held.
    bool holdsEveryThread() const
    {
        const std::lock_guard lock(m_mutex);
        return m_holding == int(m_jobs.size());
    }

    void release()
    {
        const std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    void hold()
    {
        std::unique_lock lock(m_mutex);
        ++m_holding;
        m_changed.notify_all();
        m_changed.wait_for(lock, std::chrono::milliseconds(workTimeoutMs), [&] { return m_released; });
        --m_holding;
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_holding = 0;
    bool m_released = false;
    std::vector<QFuture<void>> m_jobs;
};
