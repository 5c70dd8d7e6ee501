// The entry points of the GIO module, quillmere_gio.so (see GioModule.h).
#include "platform/linux/DefaultWebBrowser.h"
#include "platform/linux/GSettingsKeybindings.h"
#include "platform/linux/GSettingsProxy.h"
#include "platform/linux/GioApplications.h"
#include "platform/linux/GioModule.h"
#include "platform/linux/LauncherTrust.h"

quillmere::IProxySettings* quillmere_gio_proxy_new() { return new quillmere::CGSettingsProxy(); }

bool quillmere_gio_launch_browser() { return quillmere::LaunchDefaultWebBrowser(); }

void quillmere_gio_mark_trusted(const char* path) { quillmere::MarkLauncherTrusted(path); }

void quillmere_gio_list_applications(void (*add)(void* context, const char* name), void* context) {
    quillmere::ForEachShownApplication(add, context);
}

bool quillmere_gio_keybindings_available() { return quillmere::CGSettingsKeybindings::Available(); }

int quillmere_gio_keybinding_set(const char* path, const char* name, const char* command, const char* binding,
                                 const char* ownPrefix) {
    switch (quillmere::CGSettingsKeybindings::Set(path, name, command, binding, ownPrefix)) {
    case quillmere::CGSettingsKeybindings::Outcome::Done: return 0;
    case quillmere::CGSettingsKeybindings::Outcome::Taken: return 1;
    case quillmere::CGSettingsKeybindings::Outcome::Failed: break;
    }
    return 2;
}

void quillmere_gio_keybinding_remove(const char* path) { quillmere::CGSettingsKeybindings::Remove(path); }
