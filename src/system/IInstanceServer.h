#pragma once

#include "system/IInstanceChannel.h"
#include "system/IInstanceRequests.h"

namespace quillmere {

// The channel of a start that becomes the running copy when it finds none.
class IInstanceServer : public IInstanceChannel {
public:
    // Starts handing the requests of later starts to the target, the queued ones first;
    // they arrive from the event loop, never from inside this call.
    virtual void Serve(IInstanceRequests* target) = 0;
};

}  // namespace quillmere
