#pragma once

#include <chrono>
#include <optional>

// Spaces the progress of one copy on its way to the screens: the first
// figures are shown at once, later ones at most once an interval, and the
// latest never wait longer than that.
class ProgressPacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds interval{1000 / 30};

    // How long figures that arrive at `now` wait before they are shown;
    // zero shows them at once.
    std::chrono::milliseconds delayAt(Clock::time_point now) const;
    void delivered(Clock::time_point now) { m_lastDelivery = now; }

private:
    std::optional<Clock::time_point> m_lastDelivery;
};
