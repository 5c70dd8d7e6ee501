#pragma once

#include <windows.h>

namespace quillmere {

// Every system call that would act on the machine (end the session, suspend it, hang up a
// connection, arm a timer that wakes it), plus the privilege step that comes before the
// exits and the power status the wake-up depends on, so that tests can put recorders here
// and nothing is ever shut down or woken, not even under Wine. The process-wide current
// table holds the real calls until a test replaces it.
struct MachineCalls {
    using SetSuspendStateFn = BOOLEAN(WINAPI*)(BOOLEAN hibernate, BOOLEAN forceCritical, BOOLEAN disableWakeEvent);
    // HRASCONN is a handle: declared as HANDLE so ras.h is not needed by every user.
    using RasHangUpFn = DWORD(WINAPI*)(HANDLE connection);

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
};

// The real calls.
const MachineCalls& RealMachineCalls();
// The table every caller goes through.
const MachineCalls& CurrentMachineCalls();
// Replaces the current table (a test's recorders); returns the one it replaced.
MachineCalls SetMachineCalls(const MachineCalls& calls);

}  // namespace quillmere
