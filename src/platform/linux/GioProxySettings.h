#pragma once

#include <memory>

#include <QString>

#include "system/IProxySettings.h"

namespace quillmere {

// GNOME's proxy switch (CGSettingsProxy) from the GIO module, made at the first call.
// Without the module it is as without the settings schema: nothing to read or write.
class CGioProxySettings : public IProxySettings {
public:
    explicit CGioProxySettings(const QString& modulePath = QString());
    ~CGioProxySettings() override;
    CGioProxySettings(const CGioProxySettings&) = delete;
    CGioProxySettings& operator=(const CGioProxySettings&) = delete;

    std::optional<std::uint32_t> ReadFlags() override;
    bool WriteFlags(std::uint32_t flags) override;
    void NotifyChanged() override;
    bool Refresh() override;

private:
    IProxySettings* Settings();

    QString modulePath_;
    bool loadTried_ = false;
    std::unique_ptr<IProxySettings> settings_;
};

}  // namespace quillmere
