#pragma once

#include <functional>

namespace quillmere {

// The system's changes of its wall clock (set by hand or stepped by time synchronisation),
// turned into a call on the main thread from its event loop. A clock that runs on as
// usual calls nothing; a change of time zone is not a change of the wall clock.
class IWallClockWatcher {
public:
    virtual ~IWallClockWatcher() = default;
    // From this call on, each change calls onChange; false when the system cannot tell, and
    // the program then finds out at its next tick.
    virtual bool Watch(std::function<void()> onChange) = 0;
};

}  // namespace quillmere
