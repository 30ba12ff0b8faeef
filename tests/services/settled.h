#pragma once

#include "services/api/result.h"
#include "services/qstring_printer.h"

#include <QCoroTask>

#include <exception>

// QCoro::waitFor never returns when the task throws; these run a task to
// completion in the event loop and hand back the value or the exception.
namespace detail {

template <typename T>
QCoro::Task<Result<T>> settle(QCoro::Task<T> task)
{
    std::exception_ptr failure;
    try {
        T value = co_await task;
        co_return Result<T>(std::move(value));
    } catch (...) {
        failure = std::current_exception();
    }
    // Named as a Result: a bare exception_ptr would make this task fail.
    co_return Result<T>(failure);
}

// A task cannot give an exception_ptr itself: its promise keeps one beside
// the value.
struct Ended {
    std::exception_ptr failure;
};

inline QCoro::Task<Ended> settleVoid(QCoro::Task<> task)
{
    Ended ended;
    try {
        co_await task;
    } catch (...) {
        ended.failure = std::current_exception();
    }
    co_return ended;
}

} // namespace detail

template <typename T>
Result<T> settled(QCoro::Task<T> task)
{
    return QCoro::waitFor(detail::settle(std::move(task)));
}

// The exception the task threw; null when it completed.
inline std::exception_ptr failureOf(QCoro::Task<> task)
{
    return QCoro::waitFor(detail::settleVoid(std::move(task))).failure;
}

// The exception in `failure` as E, valid while `failure` lives; null when it
// holds none or another type.
template <typename E>
const E *errorAs(const std::exception_ptr &failure)
{
    if (!failure)
        return nullptr;
    try {
        std::rethrow_exception(failure);
    } catch (const E &error) {
        return &error;
    } catch (...) {
        return nullptr;
    }
}
