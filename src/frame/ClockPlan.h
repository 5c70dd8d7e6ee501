#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "base/SecondTicker.h"

namespace quillmere {

class IClock;

// When the main window's clock ticks next, for both frames: every second while someone
// watches the window, else when the wake planner says; a timer that fires early is armed
// again for its second, and every tick keeps the clock going each second until the
// refresh it runs has planned the next one.
class CClockPlan {
public:
    // Given the local second now (as Moment::WholeSeconds) and whether someone watches the
    // window, the local second of the next tick.
    using WakePlanner = std::function<std::int64_t(std::int64_t nowSecond, bool watched)>;
    // A timer's arming: the wall-clock millisecond it was planned at and the delay from it.
    struct Arming {
        std::int64_t nowMs = 0;
        std::int64_t delayMs = 0;
    };

    explicit CClockPlan(const IClock& clock) : clock_(clock) {}

    // Without a planner the clock ticks every second.
    void SetWakePlanner(WakePlanner planner) { planner_ = std::move(planner); }
    // The first tick: at the next second, whatever the plan, so that its refresh arms the
    // daily resumes and starts the daily check's count.
    Arming First() const;
    // The next tick as the plan has it now, for a window that someone watches or not.
    Arming Next(bool watched) const;
    // A timer fired: the arming that keeps the clock going every second while this tick's
    // refresh runs; none when this second has ticked already (arm Next again).
    std::optional<Arming> TakeTick();
    // Shown, hidden, minimized or restored: true when that changes whether someone watches,
    // so that the frame plans again (and refreshes, when someone looks again).
    bool WatchedChanged(bool watched);

private:
    const IClock& clock_;
    WakePlanner planner_;
    CSecondTicker ticker_;
    bool watched_ = false;
};

}  // namespace quillmere
