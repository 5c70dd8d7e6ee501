#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "system/RequestOutcome.h"

namespace quillmere {

// The other programs' top-level windows and the display.
class IWindowSystem {
public:
    using WindowId = std::uint64_t;

    struct Window {
        WindowId id = 0;
        // The names the window's class goes by: on Windows its class name, on X11 both
        // parts of WM_CLASS (instance and class).
        std::vector<std::string> classNames;
        // A pop-up that has an owner window (on X11: WM_TRANSIENT_FOR).
        bool owned = false;
    };

    virtual ~IWindowSystem() = default;
    // The program's main window (its native handle), once it exists, where the desktop
    // takes requests through it (Windows: the monitor's). Nothing elsewhere.
    virtual void SetMainWindow(std::uintptr_t /*window*/) {}
    // False where this desktop gives programs no way to see other programs' windows, so
    // none can be closed either.
    virtual bool SeesWindows() { return true; }
    // Every top-level window of the desktop, in the system's order.
    virtual std::vector<Window> TopLevelWindows() = 0;
    // Asks the window to close, politely, without waiting for it.
    virtual void RequestClose(WindowId window) = 0;
    // Where the window manager itself asks every top-level window whose class goes by one
    // of the names (compared without regard to case), and that is no pop-up with an owner,
    // to close: what it answered. None where the program lists the windows and asks each.
    virtual std::optional<RequestOutcome> CloseWindowsOfClasses(const std::vector<std::string>& /*classNames*/) {
        return std::nullopt;
    }
    // False where this desktop gives programs no way to turn the monitor on (or off).
    virtual bool CanSetMonitorPower(bool /*on*/) { return true; }
    // Turns the monitor off or on; what the display or the desktop's service answered.
    virtual RequestOutcome SetMonitorPower(bool on) = 0;
    // Waits the time with the program's window still served.
    virtual void Pause(int milliseconds) = 0;
};

}  // namespace quillmere
