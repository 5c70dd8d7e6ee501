#pragma once

#include <optional>

#include "system/ActionResult.h"

namespace quillmere {

// What a start found when it looked for the running copy.
enum class RunningCopy {
    Absent,       // no copy serves this user
    Found,        // a copy answers: the request goes to it
    Unreachable,  // a copy is there but does not answer, or its place cannot be trusted
};

// The second start's side of the single running copy: find it and hand it a request.
class IInstanceChannel {
public:
    virtual ~IInstanceChannel() = default;
    virtual RunningCopy FindRunningCopy() = 0;
    // Shows and activates the running copy's main window.
    virtual void ShowRunningCopy() = 0;
    // Asks the running copy to open its daily actions; does not wait.
    virtual void PostDailyActions() = 0;
    // Asks the running copy to run a code and waits until its handler has returned: what
    // became of the action, or nothing when the copy went away or stopped answering before
    // that (said on standard error).
    virtual std::optional<ActionResult> SendRunAction(int code) = 0;
};

}  // namespace quillmere
