/*
 * Coalesces notifications into one later call: listen connects a notifier to schedule, schedule
 * starts a zero-interval single-shot timer, and the timeout runs the refresh callback.
 */
#include "framework/deferred_refresh.h"

#include "framework/change_notifier.h"

#include <utility>

DeferredRefresh::DeferredRefresh(QObject *owner, std::function<void()> refresh)
    : QObject(owner)
    , m_refresh(std::move(refresh))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_refresh(); });
}

void DeferredRefresh::listen(const ChangeNotifier *notifier)
{
    connect(notifier, &ChangeNotifier::changed, this, &DeferredRefresh::schedule);
}

void DeferredRefresh::schedule()
{
    // A notification while the timer runs adds nothing, so ten changes in one handler give one
    // refresh.
    if (!m_timer.isActive())
        m_timer.start();
}

bool DeferredRefresh::isPending() const
{
    return m_timer.isActive();
}
