#include "frame/ClockPlan.h"

#include "system/IClock.h"

namespace quillmere {

CClockPlan::Arming CClockPlan::First() const {
    const std::int64_t nowMs = clock_.NowMilliseconds();
    return Arming{nowMs, CSecondTicker::DelayToNextTick(nowMs)};
}

CClockPlan::Arming CClockPlan::Next(bool watched) const {
    // The milliseconds first: see DelayToSecond.
    const std::int64_t nowMs = clock_.NowMilliseconds();
    const std::int64_t nowSecond = clock_.Now().WholeSeconds();
    const std::int64_t next = planner_ ? planner_(nowSecond, watched) : nowSecond + 1;
    return Arming{nowMs, CSecondTicker::DelayToSecond(nowMs, nowSecond, next)};
}

std::optional<CClockPlan::Arming> CClockPlan::TakeTick() {
    const std::int64_t nowMs = clock_.NowMilliseconds();
    if (!ticker_.TakeTick(nowMs))
        return std::nullopt;
    return Arming{nowMs, CSecondTicker::DelayToNextTick(nowMs)};
}

bool CClockPlan::WatchedChanged(bool watched) {
    if (watched == watched_)
        return false;
    watched_ = watched;
    return true;
}

}  // namespace quillmere
