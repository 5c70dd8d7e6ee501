#pragma once

#include <windows.h>

#include <cstdint>

#include "system/IInstanceChannel.h"
#include "system/IInstanceRequests.h"
#include "system/IInstanceServer.h"

namespace quillmere {

// The single running copy through its main window: a later start finds it by its exact
// title and hands it a window message.
//
// On the running copy's side there is nothing to listen on: the main window is the
// server, and its window procedure hands kRunActionMessage to HandleWindowMessage, which
// passes it to the requests object that Serve keeps; WM_COMMAND kDailyActionsCommand is
// the menu's own command.
//
// A run request is sent with the code in wParam and, in lParam, the moment the sender gives
// up unless the copy answers meanwhile (MonotonicMs); a copy that handles it after that
// moment drops it and logs that it did. An lParam equal to wParam (a start that gives no
// moment) is run whenever it comes.
class CWindowsInstanceChannel : public IInstanceServer {
public:
    // WM_USER + 301; sent, so the sender waits.
    static constexpr UINT kRunActionMessage = WM_USER + 301;
    static constexpr WPARAM kDailyActionsCommand = 32827;

    // The second start's waits, in milliseconds; tests shorten them.
    struct Timing {
        DWORD probe = 3000;           // between two looks whether the copy still answers
        DWORD answerSilence = 12000;  // this long without answering a look means stopped
    };

    // title: the main window's exact title.
    explicit CWindowsInstanceChannel(const char* title);

    void SetTiming(const Timing& timing) { timing_ = timing; }

    RunningCopy FindRunningCopy() override;
    // Shows the window (restoring it when minimized) and brings it to the front.
    void ShowRunningCopy() override;
    void PostDailyActions() override;
    // Waits for the handler, countdown included, as long as the copy answers; nothing when
    // the window went away, or stopped answering, before its handler returned.
    std::optional<ActionResult> SendRunAction(int code) override;

    void Serve(IInstanceRequests* target) override { target_ = target; }
    IInstanceRequests* Target() const { return target_; }
    // For the main window's procedure: hands a second start's run request to the requests
    // object, or drops one that came too late; the message's result in result. False when
    // the message is not one, or nothing is served yet.
    bool HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) const override;

    // Milliseconds of the machine's clock that stops while the machine sleeps (the same in
    // every process), so that a suspend the copy carries out is no silence.
    static std::uint64_t MonotonicMs();

private:
    HWND Window();

    const char* title_;
    Timing timing_;
    HWND window_ = nullptr;
    IInstanceRequests* target_ = nullptr;
};

}  // namespace quillmere
