#include "base/SecondTicker.h"

namespace quillmere {

std::int64_t CSecondTicker::SecondOf(std::int64_t ms) {
    std::int64_t s = ms / 1000;
    if (ms % 1000 < 0)
        --s;
    return s;
}

int CSecondTicker::DelayToNextTick(std::int64_t nowMs) {
    const std::int64_t intoSecond = nowMs - SecondOf(nowMs) * 1000;
    // Already just past this second's boundary: wait for the next one all the same, the
    // caller has taken (or will skip) this one.
    return static_cast<int>(1000 - intoSecond + kOffsetMs);
}

std::int64_t CSecondTicker::DelayToSecond(std::int64_t nowMs, std::int64_t nowSecond, std::int64_t second) {
    const std::int64_t later = second > nowSecond + 1 ? second - nowSecond - 1 : 0;
    return DelayToNextTick(nowMs) + later * 1000;
}

std::int64_t CSecondTicker::NextWakeSecond(std::int64_t nowSecond, std::optional<std::int64_t> dueSecond) {
    std::int64_t minute = nowSecond / 60;
    if (nowSecond % 60 < 0)
        --minute;
    std::int64_t wake = (minute + 1) * 60;
    if (dueSecond && *dueSecond < wake)
        wake = *dueSecond;
    return wake > nowSecond ? wake : nowSecond + 1;
}

bool CSecondTicker::TakeTick(std::int64_t nowMs) {
    const std::int64_t second = SecondOf(nowMs);
    if (second == lastSecond_)
        return false;
    lastSecond_ = second;
    return true;
}

}  // namespace quillmere
