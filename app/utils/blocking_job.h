#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace blockingJob {

template <typename R>
struct Outcome {
    std::optional<R> value;
    std::exception_ptr failure;
};

template <>
struct Outcome<void> {
    std::exception_ptr failure;
};

} // namespace blockingJob

// Runs blocking file-system work on a worker thread and awaits it; the job's
// result or exception comes back on the awaiting thread as it was. The job
// is copied before the first suspension; pass a named callable (a lambda
// written inside a co_await expression is destroyed twice by g++ 12).
template <typename Job>
QCoro::Task<std::invoke_result_t<const Job &>> runBlocking(const Job &job)
{
    using R = std::invoke_result_t<const Job &>;
    auto work = [job]() {
        blockingJob::Outcome<R> outcome;
        try {
            if constexpr (std::is_void_v<R>)
                job();
            else
                outcome.value.emplace(job());
        } catch (...) {
            outcome.failure = std::current_exception();
        }
        return outcome;
    };
    QFuture<blockingJob::Outcome<R>> future = QtConcurrent::run(std::move(work));
    blockingJob::Outcome<R> outcome = co_await future;
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    if constexpr (!std::is_void_v<R>)
        co_return std::move(*outcome.value);
}
