#include "controller/tasks/progress_pacer.h"

#include <algorithm>

std::chrono::milliseconds ProgressPacer::delayAt(Clock::time_point now) const
{
    if (!m_lastDelivery)
        return {};
    const auto due = *m_lastDelivery + interval;
    // Rounded up, so a timer set for the delay never fires early.
    return std::max(std::chrono::ceil<std::chrono::milliseconds>(due - now), std::chrono::milliseconds::zero());
}
