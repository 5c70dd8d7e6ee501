#pragma once

#include <cstdint>
#include <optional>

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

}  // namespace quillmere
