#pragma once

#include <windows.h>

#include "system/INotifier.h"

namespace quillmere {

// The tray icon's balloon (Shell_NotifyIcon with NIF_INFO) over the main window's icon.
// Without the icon in the tray (no shell, or it refused the icon) there is nowhere to show
// it.
class CTrayBalloonNotifier : public INotifier {
public:
    // The window and id of the tray icon, once the main window has added it.
    void SetTrayIcon(HWND window, UINT id) {
        window_ = window;
        id_ = id;
    }
    void SetTrayIcon(std::uintptr_t window, unsigned id) override { SetTrayIcon(reinterpret_cast<HWND>(window), id); }

    bool Notify(const Notification& notification) override;

private:
    HWND window_ = nullptr;
    UINT id_ = 0;
};

}  // namespace quillmere
