#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "system/IClock.h"

namespace quillmere {

// The local wall clock, in whole seconds, in the time zone in force at each call.
class CLinuxClock : public IClock {
public:
    Moment Now() const override;
    std::int64_t NowMilliseconds() const override;

private:
    // Reads the zone again when TZ changed, and at most once a second otherwise: glibc
    // looks at /etc/localtime on every tzset(), which is most of a call's cost when a
    // schedule of many entries is read.
    void FollowZone() const;

    mutable std::mutex zoneLock_;
    mutable std::string zoneTz_;
    mutable bool zoneTzSet_ = false;
    mutable std::int64_t zoneReadAt_ = INT64_MIN;
};

}  // namespace quillmere
