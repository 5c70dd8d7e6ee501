#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
    // False where this desktop gives programs no way to see other programs' windows, so
    // none can be closed either.
    virtual bool SeesWindows() { return true; }
    // Every top-level window of the desktop, in the system's order.
    virtual std::vector<Window> TopLevelWindows() = 0;
    // Asks the window to close, politely, without waiting for it.
    virtual void RequestClose(WindowId window) = 0;
    // False where this desktop gives programs no way to turn the monitor off or on.
    virtual bool CanSetMonitorPower() { return true; }
    // Turns the monitor off or on: 0 when done (also where the display cannot do it and
    // says nothing of it), else the error code of the refusal (the README's numbers).
    virtual unsigned SetMonitorPower(bool on) = 0;
    // The desktop's own words on why the last SetMonitorPower was refused, when it gave any.
    virtual std::string MonitorPowerRefusal() const { return {}; }
    // Waits the time with the program's window still served.
    virtual void Pause(int milliseconds) = 0;
};

// The screen saver of the user's session.
class IScreenSaver {
public:
    virtual ~IScreenSaver() = default;
    // False where this desktop gives programs no screen saver to start or stop.
    virtual bool Available() { return true; }
    // Starts the user's default screen saver; nothing when none is set.
    virtual void StartDefault() = 0;
    // Whether a screen saver runs now. When that cannot be told, false with the reason in
    // error.
    virtual bool IsRunning(std::string& error) = 0;
    // Ends the running screen saver.
    virtual void Stop() = 0;
};

}  // namespace quillmere
