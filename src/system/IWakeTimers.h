#pragma once

#include <optional>

#include "base/Moment.h"

namespace quillmere {

// The deepest state a wake timer has to bring the computer back from: a timer that only
// wakes from sleep is no use to hibernate and resume.
enum class WakeFrom { Sleep, Hibernation };

// Timers that wake the computer at an absolute local date and time. An armed timer stays
// armed until it signals, is cancelled or the program ends. Each platform turns the local
// time into universal time with the offset in force at that time, not the offset of now.
class IWakeTimers {
public:
    using TimerId = int;

    virtual ~IWakeTimers() = default;
    // Arms one timer that wakes the computer from the given state at the local time; none
    // when the system cannot do that (no timer, no right to arm it, or a timer that would
    // not wake it). A time that has passed is armed all the same: it signals at once and
    // wakes nothing, and a platform that holds a single alarm never lets it displace one
    // to come.
    virtual std::optional<TimerId> Arm(const Moment& localTime, WakeFrom from) = 0;
    // Disarms and releases that timer; an unknown id does nothing.
    virtual void Cancel(TimerId id) = 0;
};

}  // namespace quillmere
