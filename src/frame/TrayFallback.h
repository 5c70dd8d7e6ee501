#pragma once

#include <optional>

namespace quillmere {

// Where the main window goes when it leaves the screen (the close box, a start in the
// notification area): into the tray while one can hold the icon, else minimized, so
// that the program never runs on out of the user's reach. A window minimized for want
// of a tray goes into one that appears later, unless the user has brought it back
// meanwhile; a window hidden in a tray that goes away comes back minimized.
class CTrayFallback {
public:
    enum class Move { Stay, Hide, Minimize };

    // The close box, or a start that keeps the window off the screen.
    Move Leave(bool trayAvailable);
    // A tray may have come or gone; windowHidden: the window is off the screen now.
    Move TrayChanged(bool trayAvailable, bool windowHidden);
    // The window is on the screen again, shown or restored.
    void Restored() { minimizedForWant_ = false; }

private:
    std::optional<bool> trayAvailable_;
    bool minimizedForWant_ = false;
};

}  // namespace quillmere
