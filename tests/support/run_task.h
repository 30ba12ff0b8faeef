#pragma once

#include "services/api/result.h"

#include <QCoroTask>
#include <QString>
#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

// QCoro::waitFor never returns when the task throws, so tests run tasks
// through these.
namespace taskRun {

template <typename T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr failure;
};

template <>
struct Outcome<void> {
    std::exception_ptr failure;
};

template <typename T>
QCoro::Task<Outcome<T>> settle(QCoro::Task<T> task)
{
    Outcome<T> outcome;
    try {
        if constexpr (std::is_void_v<T>)
            co_await task;
        else
            outcome.value.emplace(co_await task);
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

} // namespace taskRun

// Runs the task to completion in the event loop; returns its value or
// rethrows its failure.
template <typename T>
T runTask(QCoro::Task<T> task)
{
    taskRun::Outcome<T> outcome = QCoro::waitFor(taskRun::settle(std::move(task)));
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome.value);
}

// Runs the task and returns the exception it ended with; a task that
// succeeds or fails otherwise fails the test.
template <typename Exception, typename T>
Exception awaitFailure(QCoro::Task<T> task)
{
    try {
        runTask(std::move(task));
    } catch (const Exception &failure) {
        return failure;
    } catch (...) {
        ADD_FAILURE() << "unexpected kind of failure";
        throw;
    }
    ADD_FAILURE() << "the operation succeeded";
    throw std::logic_error("expected a failure");
}

// Runs the task and returns the text of the exception it ended with; a task
// that succeeds fails the test.
template <typename T>
QString failureOf(QCoro::Task<T> task)
{
    try {
        runTask(std::move(task));
    } catch (const std::exception &failure) {
        return QString::fromUtf8(failure.what());
    }
    ADD_FAILURE() << "the operation succeeded";
    return QString();
}

// Runs the task and hands back its value or its exception as a Result.
template <typename T>
Result<T> settled(QCoro::Task<T> task)
{
    taskRun::Outcome<T> outcome = QCoro::waitFor(taskRun::settle(std::move(task)));
    if (outcome.failure)
        return Result<T>(std::in_place_index<1>, outcome.failure);
    return Result<T>(std::in_place_index<0>, std::move(*outcome.value));
}

// Runs the task and returns the exception it ended with; null when it
// completed.
template <typename T>
std::exception_ptr exceptionOf(QCoro::Task<T> task)
{
    return QCoro::waitFor(taskRun::settle(std::move(task))).failure;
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

// A task of any result as a task without one, for tables of operations.
template <typename T>
QCoro::Task<void> discardResult(QCoro::Task<T> task)
{
    co_await std::move(task);
}
