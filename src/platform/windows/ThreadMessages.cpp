#include "platform/windows/ThreadMessages.h"

#include <chrono>

namespace quillmere {

bool CThreadMessages::DispatchWaiting() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return true;
}

void CThreadMessages::WaitForNext(DWORD milliseconds) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_ALLINPUT);
}

bool CThreadMessages::ServeFor(DWORD milliseconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (!DispatchWaiting())
            return false;
        const Clock::time_point now = Clock::now();
        if (now >= end)
            return true;
        // Rounded up, so the wait never ends a little early.
        WaitForNext(static_cast<DWORD>(std::chrono::ceil<std::chrono::milliseconds>(end - now).count()));
    }
}

}  // namespace quillmere
