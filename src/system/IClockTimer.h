#pragma once

#include <cstdint>
#include <functional>

namespace quillmere {

// A one-shot timer on the wall clock for the main window's clock: it fires at a millisecond
// of the wall clock, to the system's own precision, where an event loop's timer may land a
// few milliseconds late.
class IClockTimer {
public:
    virtual ~IClockTimer() = default;
    // Fires `fired` once on the main thread at wallMs (milliseconds since 1970 UTC), at once
    // when that has passed; replaces any earlier arming. False when it cannot be armed.
    virtual bool ArmAt(std::int64_t wallMs, std::function<void()> fired) = 0;
    virtual void Stop() = 0;
};

}  // namespace quillmere
