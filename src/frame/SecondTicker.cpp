#include "frame/SecondTicker.h"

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

bool CSecondTicker::TakeTick(std::int64_t nowMs) {
    const std::int64_t second = SecondOf(nowMs);
    if (second == lastSecond_)
        return false;
    lastSecond_ = second;
    return true;
}

}  // namespace quillmere
