#include "platform/linux/GioModule.h"

#include <cerrno>
#include <map>

#include "platform/linux/DefaultWebBrowser.h"
#include "platform/linux/LauncherTrust.h"
#include "platform/linux/PlatformModule.h"

namespace quillmere {

const CGioModule::Entries* CGioModule::Get(const QString& modulePath) {
    // One load per module path, the program's own at the empty one; a failed load is not tried again.
    static std::map<QString, Entries> loaded;
    auto it = loaded.find(modulePath);
    if (it == loaded.end()) {
        const QString path = modulePath.isEmpty() ? CPlatformModule::PathOf("quillmere_gio.so") : modulePath;
        Entries entries;
        entries.newProxy =
            reinterpret_cast<IProxySettings* (*)()>(CPlatformModule::Resolve(path, "quillmere_gio_proxy_new"));
        entries.launchBrowser =
            reinterpret_cast<bool (*)()>(CPlatformModule::Resolve(path, "quillmere_gio_launch_browser"));
        entries.markTrusted =
            reinterpret_cast<void (*)(const char*)>(CPlatformModule::Resolve(path, "quillmere_gio_mark_trusted"));
        entries.listApplications = reinterpret_cast<void (*)(void (*)(void*, const char*), void*)>(
            CPlatformModule::Resolve(path, "quillmere_gio_list_applications"));
        entries.keybindingsAvailable =
            reinterpret_cast<bool (*)()>(CPlatformModule::Resolve(path, "quillmere_gio_keybindings_available"));
        entries.setKeybinding =
            reinterpret_cast<int (*)(const char*, const char*, const char*, const char*, const char*)>(
                CPlatformModule::Resolve(path, "quillmere_gio_keybinding_set"));
        entries.removeKeybinding =
            reinterpret_cast<void (*)(const char*)>(CPlatformModule::Resolve(path, "quillmere_gio_keybinding_remove"));
        if (!entries.newProxy || !entries.launchBrowser || !entries.markTrusted || !entries.listApplications ||
            !entries.keybindingsAvailable || !entries.setKeybinding || !entries.removeKeybinding)
            entries = Entries();
        it = loaded.emplace(modulePath, entries).first;
    }
    return it->second.newProxy ? &it->second : nullptr;
}

bool LaunchDefaultWebBrowser() {
    const CGioModule::Entries* gio = CGioModule::Get();
    return gio && gio->launchBrowser();
}

void MarkLauncherTrusted(const std::string& path) {
    const int error = errno;
    if (const CGioModule::Entries* gio = CGioModule::Get())
        gio->markTrusted(path.c_str());
    errno = error;
}

}  // namespace quillmere
