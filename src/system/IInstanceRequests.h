#pragma once

#include "system/ActionResult.h"

namespace quillmere {

// The running copy's side: what a second start can ask of it.
class IInstanceRequests {
public:
    virtual ~IInstanceRequests() = default;
    virtual void OnShowRequest() = 0;
    virtual void OnDailyActionsRequest() = 0;
    // Returns once the action's routine has returned, with what became of it; the second
    // start waits for that.
    virtual ActionResult OnRunActionRequest(unsigned code) = 0;
    // A run request that came after its sender had given up waiting: it is not run.
    virtual void OnRunActionDropped(unsigned /*code*/) {}
};

}  // namespace quillmere
