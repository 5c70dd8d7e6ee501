#pragma once

#include <functional>
#include <string>

namespace quillmere {

// The system's requests to end the program (on Linux the termination signals, on Windows
// the console's events), turned into a call on the main thread from its event loop.
class ITerminationWatcher {
public:
    // who: the request in the system's words, for the log ("SIGTERM from process 1234
    // (kill)", "Ctrl+C in the console").
    using Request = std::function<void(const std::string& who)>;

    // The grace the main thread has to take a request up.
    static constexpr int kGraceSeconds = 3;

    virtual ~ITerminationWatcher() = default;
    // From this call on, each request calls onRequest on the main thread, from whatever
    // event loop runs there. A request that the main thread has not taken up within the
    // grace (it is stuck, or has not reached an event loop yet) calls lastWord on another
    // thread, and the process then ends at once, the system's own way. Until this call the
    // system's default applies (the process just ends).
    virtual void Watch(Request onRequest, Request lastWord) = 0;
};

}  // namespace quillmere
