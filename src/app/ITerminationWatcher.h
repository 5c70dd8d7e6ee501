#pragma once

#include <functional>

namespace quillmere {

// The system's requests to end the program (on Linux the termination signals), turned into
// a call on the main thread from its event loop.
class ITerminationWatcher {
public:
    virtual ~ITerminationWatcher() = default;
    // From this call on, each request calls onRequest; until then the system's default
    // applies (the process just ends).
    virtual void Watch(std::function<void()> onRequest) = 0;
};

}  // namespace quillmere
