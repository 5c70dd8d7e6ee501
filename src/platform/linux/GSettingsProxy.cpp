#include "platform/linux/GSettingsProxy.h"

#include <gio/gio.h>

#include <cstring>

namespace quillmere {
namespace {

constexpr const char* kSchema = "org.gnome.system.proxy";
constexpr const char* kModeKey = "mode";

std::uint32_t FlagsOfMode(const char* mode) {
    if (std::strcmp(mode, "manual") == 0)
        return IProxySettings::kProxy;
    if (std::strcmp(mode, "auto") == 0)
        return IProxySettings::kAutoProxyUrl;
    return IProxySettings::kDirect;
}

const char* ModeOfFlags(std::uint32_t flags) {
    if ((flags & IProxySettings::kProxy) != 0)
        return "manual";
    if ((flags & (IProxySettings::kAutoProxyUrl | IProxySettings::kAutoDetect)) != 0)
        return "auto";
    return "none";
}

}  // namespace

CGSettingsProxy::~CGSettingsProxy() {
    if (settings_)
        g_object_unref(settings_);
}

GSettings* CGSettingsProxy::Settings() {
    if (settings_)
        return settings_;
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source)
        return nullptr;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, kSchema, TRUE);
    if (!schema)
        return nullptr;
    if (g_settings_schema_has_key(schema, kModeKey))
        settings_ = g_settings_new_full(schema, nullptr, nullptr);
    g_settings_schema_unref(schema);
    return settings_;
}

std::optional<std::uint32_t> CGSettingsProxy::ReadFlags() {
    GSettings* settings = Settings();
    if (!settings)
        return std::nullopt;
    gchar* mode = g_settings_get_string(settings, kModeKey);
    const std::uint32_t flags = FlagsOfMode(mode);
    g_free(mode);
    return flags;
}

bool CGSettingsProxy::WriteFlags(std::uint32_t flags) {
    GSettings* settings = Settings();
    // False too when the key is locked down.
    return settings && g_settings_set_string(settings, kModeKey, ModeOfFlags(flags));
}

void CGSettingsProxy::NotifyChanged() {
    if (Settings())
        g_settings_sync();
}

bool CGSettingsProxy::Refresh() {
    if (!Settings())
        return false;
    g_settings_sync();
    return true;
}

}  // namespace quillmere
