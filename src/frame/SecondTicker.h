#pragma once

#include <cstdint>

namespace quillmere {

// Decides when the program's clock ticks: just after each wall-clock second begins, once
// per second. A timer that fires a little early is re-armed for the boundary; one that
// fires late runs once for the second it lands in and never catches up.
class CSecondTicker {
public:
    // How long after the start of a second the tick fires, so that a due second has begun.
    static constexpr int kOffsetMs = 2;

    // Milliseconds from now (wall clock, ms since the epoch) to the next tick.
    static int DelayToNextTick(std::int64_t nowMs);

    // True when the second that nowMs falls in has not ticked yet; marks it ticked.
    bool TakeTick(std::int64_t nowMs);

private:
    static std::int64_t SecondOf(std::int64_t ms);

    std::int64_t lastSecond_ = INT64_MIN;
};

}  // namespace quillmere
