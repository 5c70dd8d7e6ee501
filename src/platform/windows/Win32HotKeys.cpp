#include "platform/windows/Win32HotKeys.h"

namespace quillmere {
namespace {

// The window property that leads the hook back to its object.
constexpr const char* kHookProperty = "Quillmere.HotKeys";

}  // namespace

CWin32HotKeys::~CWin32HotKeys() { Unhook(); }

void CWin32HotKeys::SetMainWindow(HWND window) {
    if (window == window_)
        return;
    Unhook();
    if (!window || !IsWindow(window))
        return;
    window_ = window;
    SetPropA(window_, kHookProperty, this);
    previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWin32HotKeys::HookProc)));
}

void CWin32HotKeys::Unhook() {
    if (!window_)
        return;
    // Put back only while ours is on top: a later hook would otherwise be cut off.
    if (IsWindow(window_) &&
        GetWindowLongPtrA(window_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&CWin32HotKeys::HookProc))
        SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    RemovePropA(window_, kHookProperty);
    window_ = nullptr;
    previous_ = nullptr;
}

HotKeyResult CWin32HotKeys::Register(int id, const HotKeyCombination& combination) {
    if (!window_) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return HotKeyResult::Taken;
    }
    return RegisterHotKey(window_, id, combination.modifiers, combination.virtualKey) != FALSE
               ? HotKeyResult::Registered
               : HotKeyResult::Taken;
}

void CWin32HotKeys::Unregister(int id) {
    if (window_)
        UnregisterHotKey(window_, id);
}

LRESULT CALLBACK CWin32HotKeys::HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<CWin32HotKeys*>(GetPropA(window, kHookProperty));
    if (!self)
        return DefWindowProcA(window, message, wParam, lParam);
    const WNDPROC previous = self->previous_;
    if (message == WM_HOTKEY && self->handler_) {
        // A copy: the action may run a modal loop in which the handler is set again.
        const std::function<void(int)> handler = self->handler_;
        handler(static_cast<int>(wParam));
    }
    if (message == WM_NCDESTROY) {
        // The window goes: its hot keys go with it, and so does the hook.
        self->Unhook();
    }
    return CallWindowProcA(previous, window, message, wParam, lParam);
}

}  // namespace quillmere
