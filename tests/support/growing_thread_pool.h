#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The fake servers' workers: a thread is started only when a connection
// finds none idle, up to `limit`. The library's own pool starts all of them
// with the server, and a test's servers then start and join a hundred
// threads that mostly never serve a request.
class GrowingThreadPool : public httplib::TaskQueue {
public:
    explicit GrowingThreadPool(size_t limit);
    ~GrowingThreadPool() override;
    GrowingThreadPool(const GrowingThreadPool &) = delete;
    GrowingThreadPool &operator=(const GrowingThreadPool &) = delete;

    void enqueue(std::function<void()> job) override;
    // Runs the jobs already queued, then ends every worker.
    void shutdown() override;

private:
    void work();

    const size_t m_limit;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_workers;
    size_t m_idle = 0;
    bool m_shuttingDown = false;
};
