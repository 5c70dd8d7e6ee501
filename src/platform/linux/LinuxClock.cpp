#include "platform/linux/LinuxClock.h"

#include <cstdlib>
#include <time.h>

namespace quillmere {

void CLinuxClock::FollowZone() const {
    const char* tz = std::getenv("TZ");
    struct timespec coarse {};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &coarse);
    const std::lock_guard<std::mutex> lock(zoneLock_);
    const bool tzChanged = (tz != nullptr) != zoneTzSet_ || (tz && zoneTz_ != tz);
    if (!tzChanged && coarse.tv_sec == zoneReadAt_)
        return;
    tzset();
    zoneTzSet_ = tz != nullptr;
    zoneTz_ = tz ? tz : "";
    zoneReadAt_ = coarse.tv_sec;
}

Moment CLinuxClock::Now() const {
    // glibc's localtime_r reads the zone only once; tzset() makes the clock follow a change
    // of TZ or of /etc/localtime while the program runs, as the system clock's own does.
    FollowZone();
    // Not time(): the C library answers it from the coarse clock, which can still show the
    // last second for some milliseconds after a new one has begun, and the program's tick
    // runs just after the boundary.
    struct timespec precise {};
    clock_gettime(CLOCK_REALTIME, &precise);
    const time_t now = precise.tv_sec;
    struct tm civil {};
    if (!localtime_r(&now, &civil))
        gmtime_r(&now, &civil);
    return Moment::FromCivil(civil.tm_year + 1900, civil.tm_mon + 1, civil.tm_mday, civil.tm_hour, civil.tm_min,
                             civil.tm_sec);
}

std::int64_t CLinuxClock::NowMilliseconds() const {
    struct timespec precise {};
    clock_gettime(CLOCK_REALTIME, &precise);
    return std::int64_t{precise.tv_sec} * 1000 + precise.tv_nsec / 1000000;
}

}  // namespace quillmere
