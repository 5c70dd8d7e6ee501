#pragma once

#include <string>

#include "system/RequestOutcome.h"

namespace quillmere {

// The screen saver of the user's session.
class IScreenSaver {
public:
    virtual ~IScreenSaver() = default;
    // False where this desktop gives programs no screen saver to start or stop.
    virtual bool Available() { return true; }
    // Starts the user's default screen saver; nothing when none is set. What the desktop
    // answered.
    virtual RequestOutcome StartDefault() = 0;
    // Whether a screen saver runs now. When that cannot be told, false with the reason in
    // error.
    virtual bool IsRunning(std::string& error) = 0;
    // Ends the running screen saver; what the desktop answered.
    virtual RequestOutcome Stop() = 0;
};

}  // namespace quillmere
