#include "platform/windows/WindowsInstanceChannel.h"

#include <cstdio>
#include <memory>
#include <thread>

#include "settings/AppTitle.h"
#include "system/InstanceRequest.h"

namespace quillmere {
namespace {

void Warn(const char* text) {
    std::fprintf(stderr, "%s: %s\n", kAppTitle, text);
    std::fflush(stderr);
}

// One run request on its way: sent from a thread of its own, which waits for the handler.
struct PendingSend {
    HWND window = nullptr;
    WPARAM code = 0;
    LPARAM moment = 0;
    DWORD_PTR result = 0;
    bool sent = false;
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);

    PendingSend() = default;
    PendingSend(const PendingSend&) = delete;
    PendingSend& operator=(const PendingSend&) = delete;
    ~PendingSend() {
        if (done)
            CloseHandle(done);
    }
};

}  // namespace

CWindowsInstanceChannel::CWindowsInstanceChannel(const char* title) : title_(title) {}

std::uint64_t CWindowsInstanceChannel::MonotonicMs() {
    ULONGLONG units = 0;  // of 100 ns
    QueryUnbiasedInterruptTime(&units);
    return units / 10000;
}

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
    auto send = std::make_shared<PendingSend>();
    if (!send->done)
        return std::nullopt;
    send->window = window;
    send->code = static_cast<WPARAM>(static_cast<unsigned>(code));
    std::uint64_t giveUpAt = MonotonicMs() + timing_.answerSilence;
    // Never the code itself, which is how a start that gives no moment fills lParam.
    if (giveUpAt == send->code)
        ++giveUpAt;
    send->moment = static_cast<LPARAM>(giveUpAt);
    // The handler runs the whole countdown, so the sent message has no time limit; it fails
    // (0) only when the window is gone or its thread ended before answering. This thread
    // meanwhile looks whether the copy still answers at all: one that is stopped (or
    // hangs) would keep the start waiting for ever. A thread given up on ends with the
    // process.
    std::thread([send] {
        send->sent = SendMessageTimeoutA(send->window, kRunActionMessage, send->code, send->moment, SMTO_NORMAL,
                                         0xFFFFFFFFu, &send->result) != 0;
        SetEvent(send->done);
    }).detach();
    std::uint64_t answeredAt = MonotonicMs();
    while (WaitForSingleObject(send->done, timing_.probe) != WAIT_OBJECT_0) {
        DWORD_PTR ignored = 0;
        if (SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, timing_.probe, &ignored)) {
            answeredAt = MonotonicMs();
        } else if (!IsWindow(window)) {
            // Gone: the sent message fails at once.
            WaitForSingleObject(send->done, timing_.probe);
            break;
        } else if (MonotonicMs() - answeredAt >= timing_.answerSilence) {
            Warn("the running copy stopped answering; the request may not have been carried out");
            return std::nullopt;
        }
    }
    if (WaitForSingleObject(send->done, 0) != WAIT_OBJECT_0 || !send->sent) {
        Warn("the running copy ended before it had carried out the request");
        return std::nullopt;
    }
    // The handler's result says what became of the action (system/InstanceRequest.h).
    if (send->result == kDroppedAnswerCode) {
        Warn(
            "the running copy read the request too late, after this start would have given up, and did not carry "
            "it out");
        return std::nullopt;
    }
    return ActionResultFromCode(static_cast<unsigned>(send->result));
}

bool CWindowsInstanceChannel::HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) const {
    if (!target_ || message != kRunActionMessage)
        return false;
    InstanceRequest request{InstanceRequest::Kind::Run, static_cast<unsigned>(wParam), std::nullopt};
    if (static_cast<WPARAM>(lParam) != wParam)
        request.giveUpAt = static_cast<std::uint64_t>(lParam);
    if (ComesTooLate(request, MonotonicMs())) {
        target_->OnRunActionDropped(request.code);
        result = static_cast<LRESULT>(kDroppedAnswerCode);
        return true;
    }
    result = static_cast<LRESULT>(RunAnswerCode(target_->OnRunActionRequest(request.code)));
    return true;
}

}  // namespace quillmere
