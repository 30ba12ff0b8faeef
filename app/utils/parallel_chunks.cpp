#include "utils/parallel_chunks.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

namespace {

// What the caller and its helpers share. A helper that starts after every
// chunk was taken finds none and leaves without touching the work, so the
// state outlives the call but the work need not.
struct Chunks {
    std::size_t count = 0;
    std::size_t chunkSize = 0;
    std::size_t total = 0;
    const std::function<void(std::size_t, std::size_t)> *work = nullptr;
    std::atomic<std::size_t> next{0};
    std::mutex lock;
    std::condition_variable allDone;
    std::size_t done = 0;
    std::exception_ptr failure;

    // Runs chunks until none is left to take.
    void take()
    {
        for (std::size_t chunk = next.fetch_add(1); chunk < total; chunk = next.fetch_add(1)) {
            const std::size_t first = chunk * chunkSize;
            std::exception_ptr failed;
            try {
                (*work)(first, std::min(first + chunkSize, count));
            } catch (...) {
                failed = std::current_exception();
            }
            const std::lock_guard guard(lock);
            if (failed && !failure)
                failure = failed;
            if (++done == total)
                allDone.notify_all();
        }
    }
};

} // namespace

void forEachChunk(std::size_t count, std::size_t chunkSize, const std::function<void(std::size_t first, std::size_t end)> &work)
{
    const std::size_t total = chunkSize == 0 ? 0 : (count + chunkSize - 1) / chunkSize;
    if (total == 0)
        return;
    auto chunks = std::make_shared<Chunks>();
    chunks->count = count;
    chunks->chunkSize = chunkSize;
    chunks->total = total;
    chunks->work = &work;
    // Helpers only where a pool thread is free now: a queued helper would
    // wait behind other jobs while the caller has long taken its chunks.
    QThreadPool *const pool = QThreadPool::globalInstance();
    for (std::size_t helper = 1; helper < total; ++helper) {
        if (!pool->tryStart([chunks] { chunks->take(); }))
            break;
    }
    chunks->take();
    // Only chunks already running on a helper are left to wait for.
    std::unique_lock guard(chunks->lock);
    chunks->allDone.wait(guard, [&] { return chunks->done == total; });
    if (chunks->failure)
        std::rethrow_exception(chunks->failure);
}
