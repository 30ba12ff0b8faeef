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
    auto waiters = std::exchange(m_state->waiters, {});
    auto *app = QCoreApplication::instance();
    if (!app)
        return;
    for (std::coroutine_handle<> waiter : waiters)
        QMetaObject::invokeMethod(app, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
}

bool RouteOutcome::isCompleted() const
{
    return m_state->completed;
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
