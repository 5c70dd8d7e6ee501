#pragma once

#include <windows.h>

#include "app/IInstanceChannel.h"

namespace quillmere {

// The single running copy through its main window: a later start finds it by its exact
// title and hands it a window message.
//
// On the running copy's side there is nothing to listen on: the main window is the
// server, and its window procedure answers kRunActionMessage and WM_COMMAND
// kDailyActionsCommand. Serve only keeps the requests object, and HandleWindowMessage is
// the window procedure's way to hand such a message to it.
class CWindowsInstanceChannel : public IInstanceServer {
public:
    // WM_USER + 301, with the code in wParam and lParam; sent, so the sender waits.
    static constexpr UINT kRunActionMessage = WM_USER + 301;
    static constexpr WPARAM kDailyActionsCommand = 32827;

    // title: the main window's exact title.
    explicit CWindowsInstanceChannel(const char* title);

    RunningCopy FindRunningCopy() override;
    // Shows the window (restoring it when minimized) and brings it to the front.
    void ShowRunningCopy() override;
    void PostDailyActions() override;
    // Nothing when the window went away before its handler returned.
    std::optional<ActionResult> SendRunAction(int code) override;

    void Serve(IInstanceRequests* target) override { target_ = target; }
    IInstanceRequests* Target() const { return target_; }
    // For the main window's procedure: hands a second start's message to the requests
    // object; false when the message is not one of them or nothing is served yet.
    bool HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) const;

private:
    HWND Window();

    const char* title_;
    HWND window_ = nullptr;
    IInstanceRequests* target_ = nullptr;
};

}  // namespace quillmere
