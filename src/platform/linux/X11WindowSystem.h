#pragma once

#include <optional>
#include <vector>

#include "platform/linux/KWinWindowCloser.h"
#include "platform/linux/MonitorPower.h"
#include "platform/linux/X11Display.h"
#include "system/IWindowSystem.h"

namespace quillmere {

// The other programs' windows on the X server: the window manager's client list when one
// runs, else the clients found below the root. In a Wayland session, or with no X server
// (offscreen), KDE's window manager closes them itself when it runs; with neither there
// are no windows to see, and SeesWindows says so.
class CX11WindowSystem : public IWindowSystem {
public:
    CX11WindowSystem() = default;
    explicit CX11WindowSystem(const CX11Display& display);

    bool SeesWindows() override { return display_.Connection() != nullptr || kwin_.Present(); }
    std::vector<Window> TopLevelWindows() override;
    // WM_DELETE_WINDOW, through the window manager when it takes _NET_CLOSE_WINDOW. A
    // window that does not take WM_DELETE_WINDOW is left alone: the only other way to
    // close it is to kill its program, and that is no polite request.
    void RequestClose(WindowId window) override;
    // Through KDE's window manager where it takes the place of the X server (Wayland, or
    // no X server); none where the windows here are listed and asked one by one.
    std::optional<RequestOutcome> CloseWindowsOfClasses(const std::vector<std::string>& classNames) override;
    bool CanSetMonitorPower(bool on) override { return monitor_.HasWay(on); }
    RequestOutcome SetMonitorPower(bool on) override { return monitor_.Set(on); }
    void Pause(int milliseconds) override;

private:
    // A window manager runs that says so (EWMH).
    bool WindowManagerRuns();
    std::vector<xcb_window_t> ClientsBelowRoot();
    // The client inside a window manager's frame: the first descendant carrying WM_STATE.
    std::optional<xcb_window_t> ClientBelow(xcb_window_t frame, int depth);
    bool HasWmState(xcb_window_t window);
    Window Describe(xcb_window_t window);

    CX11Display display_;
    CMonitorPower monitor_;
    CKWinWindowCloser kwin_;
};

}  // namespace quillmere
