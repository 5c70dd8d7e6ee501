#pragma once

#include <string>

#include "system/IPowerSession.h"

namespace quillmere {

// Exit requests through ExitWindowsEx and suspends through SetSuspendState (bound at run
// time) with SetSystemPowerState as the fallback, all reached through the machine-call
// table. The shutdown privilege is enabled in MayRequest, which the engine calls before
// each request.
class CWindowsPowerSession : public IPowerSession {
public:
    // ExitWindowsEx's flags for an exit kind: EWX_SHUTDOWN (not EWX_POWEROFF), EWX_REBOOT
    // or EWX_LOGOFF, with EWX_FORCE for the forced forms.
    static unsigned ExitFlags(PowerKind kind, bool force);

    // Enables SeShutdownPrivilege in the process token: false when any step failed or the
    // privilege is not assigned to the user. The privilege stays enabled.
    bool MayRequest(PowerKind kind) override;
    // 0 when the system took the request, otherwise its last-error code. A suspend is
    // refused only when the fallback is refused too.
    unsigned Request(PowerKind kind, bool force) override;
    // The system's text for the last refusal's code.
    std::string RefusalMessage() const override;

private:
    unsigned lastRefusal_ = 0;
};

}  // namespace quillmere
