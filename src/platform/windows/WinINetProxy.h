#pragma once

#include "system/IProxySettings.h"

namespace quillmere {

// The proxy flags of the default (LAN) connection in the Internet settings library, for
// the whole process and the system's settings (no Internet handle), through the
// machine-call table.
class CWinINetProxy : public IProxySettings {
public:
    // INTERNET_PER_CONN_FLAGS of INTERNET_OPTION_PER_CONNECTION_OPTION.
    std::optional<std::uint32_t> ReadFlags() override;
    bool WriteFlags(std::uint32_t flags) override;
    // INTERNET_OPTION_SETTINGS_CHANGED.
    void NotifyChanged() override;
    // INTERNET_OPTION_REFRESH.
    bool Refresh() override;
};

}  // namespace quillmere
