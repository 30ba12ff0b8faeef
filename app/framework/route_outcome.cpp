/*
 * Implements an awaitable completion whose copies share one State: a flag, the result and the
 * suspended coroutine handles. complete stores the first result and queues the resumption on the
 * application object. resumeWaiters resumes at once. With no application instance the waiters stay
 * suspended until resumeWaiters.
 */
#include "framework/route_outcome.h"

#include <QCoreApplication>

#include <utility>

RouteOutcome::RouteOutcome()
    : m_state(std::make_shared<State>())
{
}

void RouteOutcome::complete(const QVariant &result) const
{
    if (m_state->completed)
        return;
    m_state->completed = true;
    m_state->result = result;
    auto *app = QCoreApplication::instance();
    if (!app || m_state->waiters.empty())
        return;
    // The waiters are taken when the call runs: those resumed before by
    // resumeWaiters() are not resumed twice.
    QMetaObject::invokeMethod(app, [state = m_state] { resume(state); }, Qt::QueuedConnection);
}

void RouteOutcome::resumeWaiters() const
{
    // A resumed coroutine may destroy this copy.
    const std::shared_ptr<State> state = m_state;
    if (state->completed)
        resume(state);
}

void RouteOutcome::resume(const std::shared_ptr<State> &state)
{
    // Emptying the list first means that a later resume call, queued or direct, finds nothing.
    const auto waiters = std::exchange(state->waiters, {});
    for (std::coroutine_handle<> waiter : waiters)
        waiter.resume();
}

bool RouteOutcome::isCompleted() const
{
    return m_state->completed;
}

bool RouteOutcome::isAwaited() const
{
    return !m_state->waiters.empty();
}

QVariant RouteOutcome::result() const
{
    return m_state->result;
}

bool RouteOutcome::await_ready() const noexcept
{
    return m_state->completed;
}

void RouteOutcome::await_suspend(std::coroutine_handle<> waiter) const
{
    m_state->waiters.push_back(waiter);
}

QVariant RouteOutcome::await_resume() const
{
    return m_state->result;
}
