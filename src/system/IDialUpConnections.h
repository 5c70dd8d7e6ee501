#pragma once

#include <cstdint>
#include <vector>

namespace quillmere {

// The active dial-up (modem) connections.
class IDialUpConnections {
public:
    using Connection = std::uint64_t;

    virtual ~IDialUpConnections() = default;
    // 0 and the active connections in the system's order, or the error that kept them
    // from being listed.
    virtual unsigned List(std::vector<Connection>& connections) = 0;
    // Whether the connection is gone (closed for good).
    virtual bool IsGone(Connection connection) = 0;
    // False when the system refused to hang it up (it then stays up).
    virtual bool HangUp(Connection connection) = 0;
    // Waits, with the program's window still served, until the connection is gone; false
    // when it is still there after the time.
    virtual bool WaitUntilGone(Connection connection, int timeoutMilliseconds) = 0;
};

}  // namespace quillmere
