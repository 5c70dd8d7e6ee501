#include "platform/windows/MachineCalls.h"

#include <ras.h>
#include <shellapi.h>
#include <tlhelp32.h>
#include <wininet.h>

#include "platform/windows/DynDll.h"

namespace quillmere {
namespace {

// A library loaded when first needed and kept loaded, with one entry point of it.
class CBoundEntry : public CDynDll {
public:
    CBoundEntry(const char* library, const char* entry) : CDynDll(library), entry_(entry) {}
    template <typename F>
    F Get() const {
        return Function<F>(entry_);
    }

private:
    const char* entry_;
};

MachineCalls::SetSuspendStateFn BindSetSuspendState() {
    static const CBoundEntry powrprof("Powrprof.dll", "SetSuspendState");
    return powrprof.Get<MachineCalls::SetSuspendStateFn>();
}

DWORD WINAPI RasHangUpBound(HANDLE connection) {
    static const CBoundEntry rasapi("rasapi32.dll", "RasHangUpA");
    const auto hangUp = rasapi.Get<MachineCalls::RasHangUpFn>();
    return hangUp ? hangUp(connection) : ERROR_PROC_NOT_FOUND;
}

DWORD WINAPI RasEnumConnectionsBound(RASCONNA* connections, LPDWORD bytes, LPDWORD count) {
    static const CBoundEntry rasapi("rasapi32.dll", "RasEnumConnectionsA");
    const auto enumerate = rasapi.Get<MachineCalls::RasEnumConnectionsFn>();
    return enumerate ? enumerate(connections, bytes, count) : ERROR_PROC_NOT_FOUND;
}

DWORD WINAPI RasGetConnectStatusBound(HANDLE connection, RASCONNSTATUSA* status) {
    static const CBoundEntry rasapi("rasapi32.dll", "RasGetConnectStatusA");
    const auto query = rasapi.Get<MachineCalls::RasGetConnectStatusFn>();
    return query ? query(connection, status) : ERROR_PROC_NOT_FOUND;
}

MachineCalls MakeReal() {
    MachineCalls calls;
    calls.adjustTokenPrivileges = &AdjustTokenPrivileges;
    calls.exitWindowsEx = &ExitWindowsEx;
    calls.bindSetSuspendState = &BindSetSuspendState;
    calls.setSystemPowerState = &SetSystemPowerState;
    calls.rasHangUp = &RasHangUpBound;
    calls.createWaitableTimerA = &CreateWaitableTimerA;
    calls.setWaitableTimer = &SetWaitableTimer;
    calls.cancelWaitableTimer = &CancelWaitableTimer;
    calls.closeTimer = &CloseHandle;
    calls.getSystemPowerStatus = &GetSystemPowerStatus;
    calls.postMessageA = &PostMessageA;
    calls.shellExecuteA = &ShellExecuteA;
    calls.getVersionExA = &GetVersionExA;
    calls.winExec = &WinExec;
    calls.createToolhelp32Snapshot = &CreateToolhelp32Snapshot;
    calls.process32First = &Process32First;
    calls.process32Next = &Process32Next;
    calls.closeSnapshot = &CloseHandle;
    calls.openDesktopA = &OpenDesktopA;
    calls.enumDesktopWindows = &EnumDesktopWindows;
    calls.closeDesktop = &CloseDesktop;
    calls.getForegroundWindow = &GetForegroundWindow;
    calls.internetQueryOptionA = &InternetQueryOptionA;
    calls.internetSetOptionA = &InternetSetOptionA;
    calls.rasEnumConnectionsA = &RasEnumConnectionsBound;
    calls.rasGetConnectStatusA = &RasGetConnectStatusBound;
    return calls;
}

MachineCalls& Current() {
    static MachineCalls current = RealMachineCalls();
    return current;
}

}  // namespace

const MachineCalls& RealMachineCalls() {
    static const MachineCalls real = MakeReal();
    return real;
}

const MachineCalls& CurrentMachineCalls() { return Current(); }

MachineCalls SetMachineCalls(const MachineCalls& calls) {
    MachineCalls previous = Current();
    Current() = calls;
    return previous;
}

}  // namespace quillmere
