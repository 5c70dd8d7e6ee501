#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include <QString>

#include "system/IProxySettings.h"

namespace quillmere {

// The proxy switch of KDE: ProxyType in the group [Proxy Settings] of kioslaverc (0 no
// proxy, 1 the proxy set by hand, 2 a configuration script, 3 detected automatically,
// 4 the proxy named by the environment's variables). The file is edited line by line,
// so everything else in it stays as KDE wrote it.
class CKdeProxySettings : public IProxySettings {
public:
    // configFile: kioslaverc in the user's configuration folder; empty when there is none.
    explicit CKdeProxySettings(QString configFile) : configFile_(std::move(configFile)) {}

    // A missing file or key is KDE's default: no proxy.
    std::optional<std::uint32_t> ReadFlags() override;
    bool WriteFlags(std::uint32_t flags) override;
    // Tells KIO's running programs to read the file again.
    void NotifyChanged() override;
    bool Refresh() override { return true; }

private:
    QString configFile_;
};

}  // namespace quillmere
