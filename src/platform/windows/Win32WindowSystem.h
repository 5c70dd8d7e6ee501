#pragma once

#include <windows.h>

#include "system/IWindowSystem.h"

namespace quillmere {

// The desktop's top-level windows through EnumWindows, and the monitor through the
// program's own main window, whose default handling passes WM_SYSCOMMAND SC_MONITORPOWER
// to the system. Every request goes through the machine-call table.
class CWin32WindowSystem : public IWindowSystem {
public:
    // The window that carries the monitor requests; until it is set they go nowhere.
    void SetMainWindow(HWND window) { mainWindow_ = window; }
    void SetMainWindow(std::uintptr_t window) override { SetMainWindow(reinterpret_cast<HWND>(window)); }

    // Each window with its class name (up to 511 characters); owned when GetParent
    // returns a window for it, which for a top-level window is a pop-up's owner.
    std::vector<Window> TopLevelWindows() override;
    // WM_CLOSE with both parameters 0, posted.
    void RequestClose(WindowId window) override;
    // WM_SYSCOMMAND SC_MONITORPOWER with 2 (off) or -1 (on), posted to the main window;
    // always taken, as the system answers nothing.
    RequestOutcome SetMonitorPower(bool on) override;
    // The thread's messages are served meanwhile: the confirmation that just closed
    // leaves the main window to repaint, and the clock's tick stays on time.
    void Pause(int milliseconds) override;

    static HWND Handle(WindowId window) { return reinterpret_cast<HWND>(static_cast<UINT_PTR>(window)); }
    static WindowId Id(HWND window) { return static_cast<WindowId>(reinterpret_cast<UINT_PTR>(window)); }

private:
    HWND mainWindow_ = nullptr;
};

}  // namespace quillmere
