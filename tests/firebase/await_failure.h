#pragma once

#include <QCoroTask>
#include <gtest/gtest.h>

#include <stdexcept>

// Runs the task to completion and returns the exception it ended with; a
// task that succeeds fails the test.
template <typename Exception, typename T>
Exception awaitFailure(QCoro::Task<T> task)
{
    try {
        QCoro::waitFor(std::move(task));
    } catch (const Exception &failure) {
        return failure;
    } catch (...) {
        ADD_FAILURE() << "unexpected kind of failure";
        throw;
    }
    ADD_FAILURE() << "the operation succeeded";
    throw std::logic_error("expected a failure");
}

// A task of any result as a task without one, for tables of operations.
template <typename T>
QCoro::Task<void> discardResult(QCoro::Task<T> task)
{
    co_await std::move(task);
}
