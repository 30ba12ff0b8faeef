/*
 * Runs indexed work items through coroutine lanes that share one queue: each lane takes the next
 * unclaimed index, so items start in index order, and the first exception any item throws stops
 * the taking of further items and is kept to be rethrown once every lane has ended.
 */
#include "controller/parallel_requests.h"

#include <QtGlobal>

#include <exception>
#include <memory>
#include <vector>

namespace {

struct Queue {
    qsizetype next = 0;
    qsizetype count = 0;
    std::function<QCoro::Task<>(qsizetype)> work;
    std::exception_ptr failure;
};

// One of the lanes: takes the next item until none is left.
QCoro::Task<> drain(std::shared_ptr<Queue> queue)
{
    while (queue->next < queue->count && !queue->failure) {
        const qsizetype index = queue->next++;
        try {
            co_await queue->work(index);
        } catch (...) {
            if (!queue->failure)
                queue->failure = std::current_exception();
        }
    }
}

} // namespace

QCoro::Task<> forEachInParallel(qsizetype count, int limit, std::function<QCoro::Task<>(qsizetype index)> work)
{
    if (count <= 0)
        co_return;
    auto queue = std::make_shared<Queue>();
    queue->count = 1;
    queue->work = std::move(work);
    co_await drain(queue);
    queue->count = count;

    // The lanes cover the items left after the first one: count 5 with limit 3 gives min(3, 4) = 3
    // lanes, count 1 gives none, and a limit of 0 still gives one.
    const qsizetype lanes = qMin<qsizetype>(qMax(limit, 1), count - 1);
    std::vector<QCoro::Task<>> running;
    running.reserve(size_t(lanes));
    for (qsizetype lane = 0; lane < lanes; ++lane)
        running.push_back(drain(queue));
    for (const QCoro::Task<> &lane : running)
        co_await lane;
    if (queue->failure)
        std::rethrow_exception(queue->failure);
}
