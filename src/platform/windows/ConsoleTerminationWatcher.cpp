#include "platform/windows/ConsoleTerminationWatcher.h"

#include <atomic>
#include <utility>

namespace quillmere {
namespace {

constexpr UINT kEndRequest = WM_APP + 1;
constexpr const char* kWindowClass = "QuillmereConsoleWatcher";

// The watching window, for the handler's thread.
std::atomic<HWND> g_window{nullptr};

// Set when the watcher is gone: a close event's handler may then return.
HANDLE EndedEvent() {
    static const HANDLE ended = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    return ended;
}

bool RegisterWindowClass() {
    static const bool registered = [] {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kWindowClass;
        return RegisterClassExA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

}  // namespace

CConsoleTerminationWatcher::~CConsoleTerminationWatcher() {
    if (!window_)
        return;
    g_window = nullptr;
    SetConsoleCtrlHandler(&CConsoleTerminationWatcher::OnConsoleEvent, FALSE);
    DestroyWindow(window_);
    if (const HANDLE ended = EndedEvent())
        SetEvent(ended);
}

void CConsoleTerminationWatcher::Watch(std::function<void()> onRequest) {
    onRequest_ = std::move(onRequest);
    if (window_ || !RegisterWindowClass())
        return;
    window_ =
        CreateWindowExA(0, kWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!window_)
        return;
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CConsoleTerminationWatcher::WindowProc));
    if (const HANDLE ended = EndedEvent())
        ResetEvent(ended);
    g_window = window_;
    SetConsoleCtrlHandler(&CConsoleTerminationWatcher::OnConsoleEvent, TRUE);
}

BOOL WINAPI CConsoleTerminationWatcher::OnConsoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
        return FALSE;
    const HWND window = g_window.load();
    if (!window || !PostMessageA(window, kEndRequest, 0, 0))
        return FALSE;
    if (event == CTRL_CLOSE_EVENT)
        if (const HANDLE ended = EndedEvent())
            WaitForSingleObject(ended, INFINITE);
    return TRUE;
}

LRESULT CALLBACK CConsoleTerminationWatcher::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kEndRequest) {
        auto* watcher = reinterpret_cast<CConsoleTerminationWatcher*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (watcher && watcher->onRequest_)
            watcher->onRequest_();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace quillmere
