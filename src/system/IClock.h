#pragma once

#include <cstdint>

#include "base/Moment.h"

namespace quillmere {

// Every "now" of the program comes from here, so tests can set and advance time.
class IClock {
public:
    virtual ~IClock() = default;
    // The local date and time in whole seconds.
    virtual Moment Now() const = 0;
    // The same wall clock in milliseconds since 1970-01-01 UTC: where a timer must land just
    // after the next second of Now() begins.
    virtual std::int64_t NowMilliseconds() const = 0;
};

}  // namespace quillmere
