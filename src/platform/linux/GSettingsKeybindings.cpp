#include "platform/linux/GSettingsKeybindings.h"

#include <gio/gio.h>

#include <cstring>
#include <vector>

#include "platform/linux/GnomeAccelerator.h"

namespace quillmere {
namespace {

constexpr const char* kMediaKeys = "org.gnome.settings-daemon.plugins.media-keys";
constexpr const char* kCustomBinding = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";
constexpr const char* kListKey = "custom-keybindings";
// GNOME's own keys, each schema where it is installed.
constexpr const char* kDesktopSchemas[] = {
    kMediaKeys,
    "org.gnome.desktop.wm.keybindings",
    "org.gnome.shell.keybindings",
    "org.gnome.mutter.keybindings",
    "org.gnome.mutter.wayland.keybindings",
};

// A path GSettings takes for a relocatable schema (it aborts on any other): from a slash to
// a slash, with no empty part.
bool IsSettingsPath(const std::string& path) {
    return path.size() >= 2 && path.front() == '/' && path.back() == '/' && path.find("//") == std::string::npos;
}

// The installed schema, or null; the caller unrefs it.
GSettingsSchema* Schema(const char* id) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    return source ? g_settings_schema_source_lookup(source, id, TRUE) : nullptr;
}

// Settings of an installed schema, at path for a relocatable one; null without the schema.
// The caller unrefs them.
GSettings* Open(const char* id, const char* path = nullptr) {
    GSettingsSchema* schema = Schema(id);
    if (!schema)
        return nullptr;
    GSettings* settings = g_settings_new_full(schema, nullptr, path);
    g_settings_schema_unref(schema);
    return settings;
}

std::vector<std::string> ListedPaths(GSettings* mediaKeys) {
    std::vector<std::string> paths;
    gchar** list = g_settings_get_strv(mediaKeys, kListKey);
    for (gchar** at = list; at && *at; ++at)
        paths.emplace_back(*at);
    g_strfreev(list);
    return paths;
}

bool WriteList(GSettings* mediaKeys, const std::vector<std::string>& paths) {
    std::vector<const gchar*> list;
    for (const std::string& path : paths)
        list.push_back(path.c_str());
    list.push_back(nullptr);
    return g_settings_set_strv(mediaKeys, kListKey, list.data());
}

bool Holds(GVariant* value, const std::string& binding) {
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING))
        return SameAccelerator(g_variant_get_string(value, nullptr), binding);
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING_ARRAY)) {
        const gchar** strings = g_variant_get_strv(value, nullptr);
        bool held = false;
        for (const gchar** at = strings; at && *at && !held; ++at)
            held = SameAccelerator(*at, binding);
        g_free(strings);
        return held;
    }
    return false;
}

// One of GNOME's own keys of the schema holds the accelerator.
bool DesktopHolds(const char* id, const std::string& binding) {
    GSettingsSchema* schema = Schema(id);
    if (!schema)
        return false;
    GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
    gchar** keys = g_settings_schema_list_keys(schema);
    bool held = false;
    for (gchar** key = keys; key && *key && !held; ++key) {
        if (std::strcmp(*key, kListKey) == 0)
            continue;
        GVariant* value = g_settings_get_value(settings, *key);
        held = Holds(value, binding);
        g_variant_unref(value);
    }
    g_strfreev(keys);
    g_object_unref(settings);
    g_settings_schema_unref(schema);
    return held;
}

// A binding of the user's own (at a path outside ownPrefix) holds the accelerator.
bool UserHolds(const std::vector<std::string>& paths, const std::string& binding, const std::string& ownPrefix) {
    for (const std::string& path : paths) {
        if (path.compare(0, ownPrefix.size(), ownPrefix) == 0 || !IsSettingsPath(path))
            continue;
        GSettings* other = Open(kCustomBinding, path.c_str());
        if (!other)
            return false;
        gchar* held = g_settings_get_string(other, "binding");
        const bool same = SameAccelerator(held, binding);
        g_free(held);
        g_object_unref(other);
        if (same)
            return true;
    }
    return false;
}

}  // namespace

bool CGSettingsKeybindings::Available() {
    GSettingsSchema* mediaKeys = Schema(kMediaKeys);
    GSettingsSchema* custom = Schema(kCustomBinding);
    const bool available = mediaKeys && custom && g_settings_schema_has_key(mediaKeys, kListKey);
    if (mediaKeys)
        g_settings_schema_unref(mediaKeys);
    if (custom)
        g_settings_schema_unref(custom);
    return available;
}

CGSettingsKeybindings::Outcome CGSettingsKeybindings::Set(const std::string& path, const std::string& name,
                                                          const std::string& command, const std::string& binding,
                                                          const std::string& ownPrefix) {
    if (!Available() || !IsSettingsPath(path))
        return Outcome::Failed;
    GSettings* mediaKeys = Open(kMediaKeys);
    std::vector<std::string> paths = ListedPaths(mediaKeys);
    bool held = UserHolds(paths, binding, ownPrefix);
    for (const char* id : kDesktopSchemas)
        held = held || DesktopHolds(id, binding);
    if (held) {
        g_object_unref(mediaKeys);
        return Outcome::Taken;
    }
    // The binding is whole before its path is listed: the settings daemon reads it as soon
    // as the list changes.
    GSettings* entry = Open(kCustomBinding, path.c_str());
    bool written = g_settings_set_string(entry, "name", name.c_str()) &&
                   g_settings_set_string(entry, "command", command.c_str()) &&
                   g_settings_set_string(entry, "binding", binding.c_str());
    if (written) {
        bool listed = false;
        for (const std::string& listedPath : paths)
            listed = listed || listedPath == path;
        if (!listed) {
            paths.push_back(path);
            written = WriteList(mediaKeys, paths);
        }
    }
    g_settings_sync();
    g_object_unref(entry);
    g_object_unref(mediaKeys);
    return written ? Outcome::Done : Outcome::Failed;
}

void CGSettingsKeybindings::Remove(const std::string& path) {
    if (!Available() || !IsSettingsPath(path))
        return;
    GSettings* mediaKeys = Open(kMediaKeys);
    std::vector<std::string> paths = ListedPaths(mediaKeys);
    std::vector<std::string> kept;
    for (const std::string& listed : paths) {
        if (listed != path)
            kept.push_back(listed);
    }
    if (kept.size() != paths.size())
        WriteList(mediaKeys, kept);
    GSettings* entry = Open(kCustomBinding, path.c_str());
    for (const char* key : {"name", "command", "binding"})
        g_settings_reset(entry, key);
    g_settings_sync();
    g_object_unref(entry);
    g_object_unref(mediaKeys);
}

}  // namespace quillmere
