#include "platform/windows/WindowsPowerSession.h"

#include <windows.h>

#include "platform/windows/MachineCalls.h"
#include "platform/windows/WindowsSystemErrors.h"

namespace quillmere {
namespace {

// A call that failed without setting an error code must still read as a refusal.
unsigned RefusalCode() {
    const DWORD error = GetLastError();
    return error != ERROR_SUCCESS ? error : ERROR_GEN_FAILURE;
}

unsigned Suspend(bool hibernate) {
    const MachineCalls& calls = CurrentMachineCalls();
    const MachineCalls::SetSuspendStateFn setSuspendState = calls.bindSetSuspendState();
    if (setSuspendState && setSuspendState(hibernate ? TRUE : FALSE, FALSE, FALSE))
        return 0;
    // Stand by asks to suspend even if programs object; hibernate lets them object.
    if (calls.setSystemPowerState(hibernate ? FALSE : TRUE, hibernate ? FALSE : TRUE))
        return 0;
    return RefusalCode();
}

}  // namespace

unsigned CWindowsPowerSession::ExitFlags(PowerKind kind, bool force) {
    unsigned flags = EWX_LOGOFF;
    if (kind == PowerKind::ShutDown)
        flags = EWX_SHUTDOWN;
    else if (kind == PowerKind::Restart)
        flags = EWX_REBOOT;
    return force ? flags | EWX_FORCE : flags;
}

bool CWindowsPowerSession::MayRequest(PowerKind) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return false;
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    bool enabled = false;
    if (LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid)) {
        // Success with ERROR_NOT_ALL_ASSIGNED means the user does not hold the privilege.
        SetLastError(ERROR_SUCCESS);
        const BOOL adjusted =
            CurrentMachineCalls().adjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
        enabled = adjusted && GetLastError() == ERROR_SUCCESS;
    }
    const DWORD error = GetLastError();
    CloseHandle(token);
    SetLastError(error);
    return enabled;
}

unsigned CWindowsPowerSession::Request(PowerKind kind, bool force) {
    switch (kind) {
    case PowerKind::StandBy: lastRefusal_ = Suspend(false); break;
    case PowerKind::Hibernate: lastRefusal_ = Suspend(true); break;
    case PowerKind::ShutDown:
    case PowerKind::Restart:
    case PowerKind::LogOff:
        lastRefusal_ = CurrentMachineCalls().exitWindowsEx(ExitFlags(kind, force), 0) ? 0 : RefusalCode();
        break;
    }
    return lastRefusal_;
}

std::string CWindowsPowerSession::RefusalMessage() const {
    return lastRefusal_ == 0 ? std::string() : CWindowsSystemErrors().MessageFor(lastRefusal_);
}

}  // namespace quillmere
