#include "platform/windows/WindowsInstanceChannel.h"

#include "app/InstanceRequest.h"

namespace quillmere {

CWindowsInstanceChannel::CWindowsInstanceChannel(const char* title) : title_(title) {}

HWND CWindowsInstanceChannel::Window() {
    if (!window_ || !IsWindow(window_))
        FindRunningCopy();
    return window_;
}

RunningCopy CWindowsInstanceChannel::FindRunningCopy() {
    // Any top-level window with exactly this title counts, whatever its class.
    const HWND found = FindWindowA(nullptr, title_);
    window_ = found && IsWindow(found) ? found : nullptr;
    return window_ ? RunningCopy::Found : RunningCopy::Absent;
}

void CWindowsInstanceChannel::ShowRunningCopy() {
    const HWND window = Window();
    if (!window)
        return;
    ShowWindow(window, SW_SHOW);
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
}

void CWindowsInstanceChannel::PostDailyActions() {
    if (const HWND window = Window())
        PostMessageA(window, WM_COMMAND, kDailyActionsCommand, 0);
}

std::optional<ActionResult> CWindowsInstanceChannel::SendRunAction(int code) {
    const HWND window = Window();
    if (!window)
        return std::nullopt;
    // The handler runs the whole countdown, so there is no time limit; the sent message
    // fails (0) only when the window is gone or its thread ended before answering. The
    // handler's result says what became of the action (app/InstanceRequest.h).
    const auto value = static_cast<WPARAM>(static_cast<unsigned>(code));
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window, kRunActionMessage, value, static_cast<LPARAM>(value), SMTO_NORMAL, 0xFFFFFFFFu,
                             &result))
        return std::nullopt;
    return ActionResultFromCode(static_cast<unsigned>(result));
}

bool CWindowsInstanceChannel::HandleWindowMessage(UINT message, WPARAM wParam, LPARAM) const {
    if (!target_)
        return false;
    if (message == kRunActionMessage) {
        target_->OnRunActionRequest(static_cast<unsigned>(wParam));
        return true;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == kDailyActionsCommand && HIWORD(wParam) == 0) {
        target_->OnDailyActionsRequest();
        return true;
    }
    return false;
}

}  // namespace quillmere
