#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace quillmere {

// The proxy switch of the default connection, as flags of the per-connection options:
// direct 1, proxy 2, automatic configuration script 4, automatic detection 8.
class IProxySettings {
public:
    static constexpr std::uint32_t kDirect = 1;
    static constexpr std::uint32_t kProxy = 2;
    static constexpr std::uint32_t kAutoProxyUrl = 4;
    static constexpr std::uint32_t kAutoDetect = 8;

    virtual ~IProxySettings() = default;
    // The flags now; none when they cannot be read.
    virtual std::optional<std::uint32_t> ReadFlags() = 0;
    // Stores the whole flags value; false when it was not stored.
    virtual bool WriteFlags(std::uint32_t flags) = 0;
    // Tells the system's programs that the settings changed; its outcome is not reported.
    virtual void NotifyChanged() = 0;
    // Asks the system to take the new settings; false when it refused.
    virtual bool Refresh() = 0;
};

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
