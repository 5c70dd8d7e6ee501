#pragma once

#include <string>

#include "system/IPowerSession.h"

namespace quillmere {

// Power and session requests through the desktop's session manager (normal forms) and
// logind (forced forms, and whenever no session manager is on the session bus). Every
// D-Bus call waits for its answer with the event loop running, so the window is never
// frozen by a peer that is slow to answer.
class CLinuxPowerSession : public IPowerSession {
public:
    // Long enough for the user to answer the authentication prompt logind may raise.
    static constexpr int kDefaultTimeoutMs = 25000;

    // timeoutMs bounds the wait for each D-Bus answer.
    explicit CLinuxPowerSession(int timeoutMs = kDefaultTimeoutMs) : timeoutMs_(timeoutMs) {}

    bool MayRequest(PowerKind kind) override;
    unsigned Request(PowerKind kind, bool force) override;
    // The D-Bus error's own text: logind names the inhibitor that blocked the request (who
    // holds it, and why).
    std::string RefusalMessage() const override { return refusalMessage_; }

private:
    int timeoutMs_;
    std::string refusalMessage_;
};

}  // namespace quillmere
