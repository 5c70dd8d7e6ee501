#pragma once

#include <string>

namespace quillmere {

enum class PowerKind { ShutDown, Restart, LogOff, StandBy, Hibernate };

// Ending or suspending the user's session.
class IPowerSession {
public:
    virtual ~IPowerSession() = default;
    // Stands in for the shutdown privilege: false when the system will not let this
    // user make the request.
    virtual bool MayRequest(PowerKind kind) = 0;
    // Makes the request. 0 when the system accepted it, otherwise an error code
    // (see the README for the numbers), or kUnanswered. The force flag applies to the exit
    // kinds. The program's other work may go on (and re-enter) while it waits.
    virtual unsigned Request(PowerKind kind, bool force) = 0;
    // The system's own words on why the last request was refused, when it gave any (who
    // holds an inhibitor, and why); read at once after Request returned the refusal.
    virtual std::string RefusalMessage() const { return {}; }

    // Request's result when the program began to end before the answer came: whether the
    // system took the request is unknown, so it is reported neither way.
    static constexpr unsigned kUnanswered = 0xFFFFFFFFu;
};

}  // namespace quillmere
