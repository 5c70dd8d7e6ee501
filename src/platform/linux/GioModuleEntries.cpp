// The entry points of the GIO module, quillmere_gio.so (see GioModule.h).
#include "platform/linux/DefaultWebBrowser.h"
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
