#include "platform/windows/MachineCalls.h"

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
