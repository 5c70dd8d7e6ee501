#include "platform/windows/ConsoleTerminationWatcher.h"

#include <atomic>
#include <string>
#include <utility>

namespace quillmere {
namespace {

constexpr UINT kEndRequest = WM_APP + 1;
constexpr const char* kWindowClass = "QuillmereConsoleWatcher";

// The watching window and its watcher, for the handler's thread.
std::atomic<HWND> g_window{nullptr};
std::atomic<CConsoleTerminationWatcher*> g_watcher{nullptr};

// Set when the UI thread has taken the last request up.
HANDLE TakenEvent() {
    static const HANDLE taken = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    return taken;
}

std::string Describe(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT: return "Ctrl+C in the console";
    case CTRL_BREAK_EVENT: return "Ctrl+Break in the console";
    default: return "the console was closed";
    }
}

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
    g_watcher = nullptr;
    SetConsoleCtrlHandler(&CConsoleTerminationWatcher::OnConsoleEvent, FALSE);
    DestroyWindow(window_);
    if (const HANDLE ended = EndedEvent())
        SetEvent(ended);
}

void CConsoleTerminationWatcher::Watch(Request onRequest, Request lastWord) {
    onRequest_ = std::move(onRequest);
    lastWord_ = std::move(lastWord);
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
    g_watcher = this;
    g_window = window_;
    SetConsoleCtrlHandler(&CConsoleTerminationWatcher::OnConsoleEvent, TRUE);
}

BOOL WINAPI CConsoleTerminationWatcher::OnConsoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
        return FALSE;
    const HWND window = g_window.load();
    const HANDLE taken = TakenEvent();
    if (taken)
        ResetEvent(taken);
    if (!window || !PostMessageA(window, kEndRequest, static_cast<WPARAM>(event), 0))
        return FALSE;
    if (taken && WaitForSingleObject(taken, kGraceSeconds * 1000) != WAIT_OBJECT_0) {
        // Nobody took it up: the system's handling ends the process.
        if (CConsoleTerminationWatcher* watcher = g_watcher.load(); watcher && watcher->lastWord_)
            watcher->lastWord_(Describe(event));
        return FALSE;
    }
    if (event == CTRL_CLOSE_EVENT)
        if (const HANDLE ended = EndedEvent())
            WaitForSingleObject(ended, INFINITE);
    return TRUE;
}

LRESULT CALLBACK CConsoleTerminationWatcher::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kEndRequest) {
        if (const HANDLE taken = TakenEvent())
            SetEvent(taken);
        auto* watcher = reinterpret_cast<CConsoleTerminationWatcher*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (watcher && watcher->onRequest_)
            watcher->onRequest_(Describe(static_cast<DWORD>(wParam)));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace quillmere
