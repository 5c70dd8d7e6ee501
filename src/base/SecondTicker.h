#pragma once

#include <cstdint>
#include <optional>

namespace quillmere {

// Decides when the program's clock ticks: just after each wall-clock second begins, once
// per second. A timer that fires a little early is re-armed for the boundary; one that
// fires late runs once for the second it lands in and never catches up.
class CSecondTicker {
public:
    // How long after the start of a second the tick fires, so that a due second has begun.
    static constexpr int kOffsetMs = 1;

    // Milliseconds from now (wall clock, ms since the epoch) to the next tick.
    static int DelayToNextTick(std::int64_t nowMs);
    // Milliseconds from now to the tick of the local second `second` (whole seconds, as
    // Moment::WholeSeconds), the next tick at the soonest. nowMs is read before
    // nowSecond, so a second that begins between the two reads makes the tick early,
    // never late.
    static std::int64_t DelayToSecond(std::int64_t nowMs, std::int64_t nowSecond, std::int64_t second);
    // The local second after nowSecond at which a clock that nobody watches must tick:
    // the second something falls due, and at the latest the start of the next minute.
    // Offsets of time zones change on a minute, so no change of them is slept over.
    static std::int64_t NextWakeSecond(std::int64_t nowSecond, std::optional<std::int64_t> dueSecond);

    // True when the second that nowMs falls in has not ticked yet; marks it ticked.
    bool TakeTick(std::int64_t nowMs);

private:
    static std::int64_t SecondOf(std::int64_t ms);

    std::int64_t lastSecond_ = INT64_MIN;
};

}  // namespace quillmere
