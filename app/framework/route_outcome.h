#pragma once

#include <QVariant>

#include <coroutine>
#include <memory>
#include <vector>

// The result a route hands back when it leaves the navigator's stack. Copies
// share one state; the first completion wins. Awaiting coroutines are resumed
// from the event loop, never inside the call that completed the outcome, so a
// route that is being popped or destroyed never runs its caller's code.
class RouteOutcome {
public:
    RouteOutcome();

    void complete(const QVariant &result) const;
    // Resumes at once the coroutines still waiting for a completed outcome,
    // for when no turn of the event loop may come to resume them.
    void resumeWaiters() const;
    bool isCompleted() const;
    // Whether a coroutine waits for the outcome, or waits to be resumed.
    bool isAwaited() const;
    QVariant result() const;

    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> waiter) const;
    QVariant await_resume() const;

private:
    struct State {
        bool completed = false;
        QVariant result;
        std::vector<std::coroutine_handle<>> waiters;
    };
    static void resume(const std::shared_ptr<State> &state);

    std::shared_ptr<State> m_state;
};
