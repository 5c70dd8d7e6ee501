#pragma once

#include <windows.h>

#include "system/IHotKeys.h"

namespace quillmere {

// System-wide hot keys registered on the program's main window. The window's WM_HOTKEY
// reaches the handler with the hot key's id through a hook on the window's procedure, so
// the window's own handling does not need to know of it and still sees the message.
class CWin32HotKeys : public IHotKeys {
public:
    CWin32HotKeys() = default;
    ~CWin32HotKeys() override;
    CWin32HotKeys(const CWin32HotKeys&) = delete;
    CWin32HotKeys& operator=(const CWin32HotKeys&) = delete;

    // The window that holds the hot keys; until it is set nothing can be registered.
    void SetMainWindow(HWND window);
    void SetMainWindow(std::uintptr_t window) override { SetMainWindow(reinterpret_cast<HWND>(window)); }

    void SetHandler(std::function<void(int id)> handler) override { handler_ = std::move(handler); }
    // Windows always has them.
    bool Available() const override { return true; }
    // RegisterHotKey with the modifiers as they are; refused with the system's last error
    // set, which the hot keys dialog tells as taken by another program.
    HotKeyResult Register(int id, const HotKeyCombination& combination) override;
    void Unregister(int id) override;

private:
    static LRESULT CALLBACK HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Unhook();

    HWND window_ = nullptr;
    WNDPROC previous_ = nullptr;
    std::function<void(int id)> handler_;
};

}  // namespace quillmere
