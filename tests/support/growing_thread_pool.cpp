/*
 * Runs queued jobs on worker threads that enqueue starts lazily, one for each job that finds too
 * few idle workers, up to the limit. All state sits under one mutex, and workers count themselves
 * idle while they wait on the condition variable.
 */
#include "support/growing_thread_pool.h"

GrowingThreadPool::GrowingThreadPool(size_t limit)
    : m_limit(limit)
{
}

GrowingThreadPool::~GrowingThreadPool()
{
    shutdown();
}

void GrowingThreadPool::enqueue(std::function<void()> job)
{
    std::lock_guard lock(m_mutex);
    // Example: with two idle workers and a third job queued, idle (2) is less than jobs (3), so a
    // new worker starts if the limit allows.
    m_jobs.push_back(std::move(job));
    // Idle workers that were woken but have not taken a job yet count as
    // idle: compare them with all the jobs waiting.
    if (!m_shuttingDown && m_idle < m_jobs.size() && m_workers.size() < m_limit)
        m_workers.emplace_back([this] { work(); });
    m_wake.notify_one();
}

void GrowingThreadPool::shutdown()
{
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(m_mutex);
        m_shuttingDown = true;
        // Joining happens outside the lock, because each worker needs the mutex to drain the queue
        // and return.
        workers.swap(m_workers);
    }
    m_wake.notify_all();
    for (std::thread &worker : workers)
        worker.join();
}

void GrowingThreadPool::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_wake.wait(lock, [this] { return !m_jobs.empty() || m_shuttingDown; });
        --m_idle;
        // Reached only once shutdown is set, so every queued job runs before a worker exits.
        if (m_jobs.empty())
            return;
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // The job runs unlocked, so enqueue and other workers are not blocked while it runs.
        lock.unlock();
        job();
        lock.lock();
    }
}
