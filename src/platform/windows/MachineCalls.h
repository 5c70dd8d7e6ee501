#pragma once

#include <windows.h>

// The structures of ras.h and tlhelp32.h, declared so their headers are needed only where
// the calls are made.
struct tagRASCONNA;
struct tagRASCONNSTATUSA;
struct tagPROCESSENTRY32;

namespace quillmere {

// Every system call that would act on the machine or on other programs (end the session,
// suspend it, hang up a connection, arm a timer that wakes it, close other programs'
// windows, turn the monitor off, start the screen saver or another program, change the
// Internet settings),
// plus the calls whose answers those depend on (the privilege step before the exits, the
// power status, the process list, the screen saver's desktop, the dial-up connections),
// so that tests can put recorders and scripts here and nothing is ever shut down, woken or
// closed, not even under Wine. The process-wide current table holds the real calls until
// a test replaces it.
struct MachineCalls {
    using SetSuspendStateFn = BOOLEAN(WINAPI*)(BOOLEAN hibernate, BOOLEAN forceCritical, BOOLEAN disableWakeEvent);
    // HRASCONN is a handle: declared as HANDLE so ras.h is not needed by every user.
    using RasHangUpFn = DWORD(WINAPI*)(HANDLE connection);
    using RasEnumConnectionsFn = DWORD(WINAPI*)(tagRASCONNA* connections, LPDWORD bytes, LPDWORD count);
    using RasGetConnectStatusFn = DWORD(WINAPI*)(HANDLE connection, tagRASCONNSTATUSA* status);

    BOOL(WINAPI* adjustTokenPrivileges)
    (HANDLE token, BOOL disableAll, PTOKEN_PRIVILEGES newState, DWORD length, PTOKEN_PRIVILEGES previous,
     PDWORD returnLength) = nullptr;
    BOOL(WINAPI* exitWindowsEx)(UINT flags, DWORD reason) = nullptr;
    // SetSuspendState is not linked: this binds it (from powrprof.dll) at each request;
    // nullptr when the library or the entry point is missing.
    SetSuspendStateFn (*bindSetSuspendState)() = nullptr;
    BOOL(WINAPI* setSystemPowerState)(BOOL suspend, BOOL force) = nullptr;
    // Bound from rasapi32.dll at each call; ERROR_PROC_NOT_FOUND when it is missing.
    RasHangUpFn rasHangUp = nullptr;

    // The wake timers: made, armed with the resume option, cancelled and released here.
    HANDLE(WINAPI* createWaitableTimerA)(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, LPCSTR name) = nullptr;
    BOOL(WINAPI* setWaitableTimer)
    (HANDLE timer, const LARGE_INTEGER* dueTime, LONG period, PTIMERAPCROUTINE completion, LPVOID argument,
     BOOL resume) = nullptr;
    BOOL(WINAPI* cancelWaitableTimer)(HANDLE timer) = nullptr;
    BOOL(WINAPI* closeTimer)(HANDLE timer) = nullptr;
    BOOL(WINAPI* getSystemPowerStatus)(LPSYSTEM_POWER_STATUS status) = nullptr;

    // Requests posted to other programs' windows (WM_CLOSE) and to the program's own for
    // the monitor (WM_SYSCOMMAND), which the system passes on.
    BOOL(WINAPI* postMessageA)(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = nullptr;

    // The screen saver: started by the shell, found in the process list, closed on its
    // own desktop or as the foreground window. The shell starts System Information too,
    // and the system's version says which Control Panel pages exist.
    HINSTANCE(WINAPI* shellExecuteA)
    (HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR folder, INT show) = nullptr;
    BOOL(WINAPI* getVersionExA)(LPOSVERSIONINFOA version) = nullptr;
    // The Control Panel's pages, started by their command lines.
    UINT(WINAPI* winExec)(LPCSTR commandLine, UINT show) = nullptr;
    HANDLE(WINAPI* createToolhelp32Snapshot)(DWORD flags, DWORD processId) = nullptr;
    BOOL(WINAPI* process32First)(HANDLE snapshot, tagPROCESSENTRY32* entry) = nullptr;
    BOOL(WINAPI* process32Next)(HANDLE snapshot, tagPROCESSENTRY32* entry) = nullptr;
    BOOL(WINAPI* closeSnapshot)(HANDLE snapshot) = nullptr;
    HDESK(WINAPI* openDesktopA)(LPCSTR name, DWORD flags, BOOL inherit, ACCESS_MASK access) = nullptr;
    BOOL(WINAPI* enumDesktopWindows)(HDESK desktop, WNDENUMPROC visit, LPARAM data) = nullptr;
    BOOL(WINAPI* closeDesktop)(HDESK desktop) = nullptr;
    HWND(WINAPI* getForegroundWindow)() = nullptr;

    // The Internet settings of the process and the system (HINTERNET is a void pointer).
    BOOL(WINAPI* internetQueryOptionA)(LPVOID internet, DWORD option, LPVOID buffer, LPDWORD length) = nullptr;
    BOOL(WINAPI* internetSetOptionA)(LPVOID internet, DWORD option, LPVOID buffer, DWORD length) = nullptr;

    // The dial-up connections, bound from rasapi32.dll at each call like the hang-up;
    // ERROR_PROC_NOT_FOUND when it is missing.
    RasEnumConnectionsFn rasEnumConnectionsA = nullptr;
    RasGetConnectStatusFn rasGetConnectStatusA = nullptr;
};

// The real calls.
const MachineCalls& RealMachineCalls();
// The table every caller goes through.
const MachineCalls& CurrentMachineCalls();
// Replaces the current table (a test's recorders); returns the one it replaced.
MachineCalls SetMachineCalls(const MachineCalls& calls);

}  // namespace quillmere
