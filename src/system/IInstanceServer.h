#pragma once

#include <cstdint>

#include "system/IInstanceChannel.h"
#include "system/IInstanceRequests.h"

namespace quillmere {

// The channel of a start that becomes the running copy when it finds none.
class IInstanceServer : public IInstanceChannel {
public:
    // Starts handing the requests of later starts to the target, the queued ones first;
    // they arrive from the event loop, never from inside this call.
    virtual void Serve(IInstanceRequests* target) = 0;
    // A message of the main window that may be a later start's request, where the channel
    // runs through that window (Windows): true when it was one, with the answer in result.
    virtual bool HandleWindowMessage(unsigned /*message*/, std::uintptr_t /*wParam*/, std::intptr_t /*lParam*/,
                                     std::intptr_t& /*result*/) const {
        return false;
    }
};

}  // namespace quillmere
