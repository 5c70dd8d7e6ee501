#pragma once

#include <QString>

#include "engine/INetworkSettings.h"

// The GIO module's entry points (GioModuleEntries.cpp, in the module itself).
extern "C" {
__attribute__((visibility("default"))) quillmere::IProxySettings* quillmere_gio_proxy_new();
__attribute__((visibility("default"))) bool quillmere_gio_launch_browser();
__attribute__((visibility("default"))) void quillmere_gio_mark_trusted(const char* path);
__attribute__((visibility("default"))) void quillmere_gio_list_applications(void (*add)(void* context,
                                                                                        const char* name),
                                                                            void* context);
}

namespace quillmere {

// quillmere_gio.so: what the program does through GIO (GNOME's proxy settings, the default
// web browser, the trust mark of launchers, the installed applications), which a program
// in the tray never needs. Loaded at the first call, once; LaunchDefaultWebBrowser and
// MarkLauncherTrusted reach it from the program, CGioProxySettings makes its proxy
// settings, CGioInstalledSoftware reads the applications through it.
class CGioModule {
public:
    struct Entries {
        IProxySettings* (*newProxy)() = nullptr;
        bool (*launchBrowser)() = nullptr;
        void (*markTrusted)(const char* path) = nullptr;
        void (*listApplications)(void (*add)(void* context, const char* name), void* context) = nullptr;
    };
    // The entries of the module at modulePath (empty: the program's own), loaded now if it
    // is not loaded yet; null when it cannot be loaded.
    static const Entries* Get(const QString& modulePath = QString());
};

}  // namespace quillmere
