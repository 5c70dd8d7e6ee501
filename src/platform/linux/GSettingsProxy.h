#pragma once

#include <cstdint>
#include <optional>

#include "system/IProxySettings.h"

typedef struct _GSettings GSettings;

namespace quillmere {

// The proxy switch of GNOME and the desktops that share its settings: the key "mode" of
// org.gnome.system.proxy, through GIO in the settings backend the environment picks
// (dconf, or GSETTINGS_BACKEND=keyfile). 'manual' is the proxy in use, 'none' a direct
// connection, 'auto' a configuration script. The proxy's host and port stay as the user
// set them.
class CGSettingsProxy : public IProxySettings {
public:
    CGSettingsProxy() = default;
    ~CGSettingsProxy() override;
    CGSettingsProxy(const CGSettingsProxy&) = delete;
    CGSettingsProxy& operator=(const CGSettingsProxy&) = delete;

    // None when the schema is not installed.
    std::optional<std::uint32_t> ReadFlags() override;
    bool WriteFlags(std::uint32_t flags) override;
    // Both wait until the backend has stored what was written (dconf writes later).
    void NotifyChanged() override;
    bool Refresh() override;

private:
    // Made on first use; null while the schema is not installed (GIO would abort on a
    // missing schema, so it is looked up first).
    GSettings* Settings();

    GSettings* settings_ = nullptr;
};

}  // namespace quillmere
