#pragma once

#include "base/Moment.h"

namespace quillmere {

// Timers that wake a sleeping computer at an absolute local time. An armed timer stays
// armed until it signals, is cancelled or the program ends.
class IWakeTimers {
public:
    virtual ~IWakeTimers() = default;
    // Whether a wake timer can be armed on this computer at all.
    virtual bool Test() = 0;
    // Arms one timer for the local date and time; false when it could not be armed. Today's
    // occurrence is armed even when it has passed (it then signals at once and wakes
    // nothing); a platform that holds a single alarm must never let it displace one to come.
    virtual bool Arm(const Moment& localTime) = 0;
    // Disarms the timer armed for that time, if any.
    virtual void Cancel(const Moment& localTime) = 0;
};

}  // namespace quillmere
