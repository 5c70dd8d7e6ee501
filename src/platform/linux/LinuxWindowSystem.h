#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/linux/WlrOutputPower.h"
#include "platform/linux/WlrToplevels.h"
#include "platform/linux/X11WindowSystem.h"
#include "system/IWindowSystem.h"

namespace quillmere {

// Other programs' windows and the monitor on Linux: a wlroots compositor's own protocols
// where the session's compositor offers them (they reach every window, Xwayland's too, and
// the real outputs), else the X server's (and GNOME's display configuration).
class CLinuxWindowSystem : public IWindowSystem {
public:
    bool SeesWindows() override;
    std::vector<Window> TopLevelWindows() override;
    void RequestClose(WindowId window) override;
    // KDE's window manager closes them itself where it is the way (X11WindowSystem).
    std::optional<RequestOutcome> CloseWindowsOfClasses(const std::vector<std::string>& classNames) override;
    bool CanSetMonitorPower(bool on) override;
    RequestOutcome SetMonitorPower(bool on) override;
    void Pause(int milliseconds) override { x11_.Pause(milliseconds); }

private:
    CX11WindowSystem x11_;
    CWlrToplevels toplevels_;
    CWlrOutputPower outputs_;
    // Which of the two listed the windows last, and so knows their ids.
    bool listedByCompositor_ = false;
};

}  // namespace quillmere
