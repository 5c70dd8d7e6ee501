#pragma once

#include <QString>

#include "system/IProxySettings.h"

// The GIO module's entry points (GioModuleEntries.cpp, in the module itself).
extern "C" {
__attribute__((visibility("default"))) quillmere::IProxySettings* quillmere_gio_proxy_new();
__attribute__((visibility("default"))) bool quillmere_gio_launch_browser();
__attribute__((visibility("default"))) void quillmere_gio_mark_trusted(const char* path);
__attribute__((visibility("default"))) void quillmere_gio_list_applications(void (*add)(void* context,
                                                                                        const char* name),
                                                                            void* context);
__attribute__((visibility("default"))) bool quillmere_gio_keybindings_available();
// 0 written, 1 taken by another binding, 2 not written.
__attribute__((visibility("default"))) int quillmere_gio_keybinding_set(const char* path, const char* name,
                                                                        const char* command, const char* binding,
                                                                        const char* ownPrefix);
__attribute__((visibility("default"))) void quillmere_gio_keybinding_remove(const char* path);
}

namespace quillmere {

// quillmere_gio.so: what the program does through GIO (GNOME's proxy settings, the default
// web browser, the trust mark of launchers, the installed applications, GNOME's custom
// keybindings), which a program in the tray never needs elsewhere. Loaded at the first
// call, once; LaunchDefaultWebBrowser and MarkLauncherTrusted reach it from the program,
// CGioProxySettings makes its proxy settings, CGioInstalledSoftware reads the applications
// through it, CGnomeCustomKeybindings writes the hot keys' bindings through it.
class CGioModule {
public:
    struct Entries {
        IProxySettings* (*newProxy)() = nullptr;
        bool (*launchBrowser)() = nullptr;
        void (*markTrusted)(const char* path) = nullptr;
        void (*listApplications)(void (*add)(void* context, const char* name), void* context) = nullptr;
        bool (*keybindingsAvailable)() = nullptr;
        int (*setKeybinding)(const char* path, const char* name, const char* command, const char* binding,
                             const char* ownPrefix) = nullptr;
        void (*removeKeybinding)(const char* path) = nullptr;
    };
    // The entries of the module at modulePath (empty: the program's own), loaded now if it
    // is not loaded yet; null when it cannot be loaded.
    static const Entries* Get(const QString& modulePath = QString());
};

}  // namespace quillmere
