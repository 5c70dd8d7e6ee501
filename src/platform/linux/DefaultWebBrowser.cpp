#include "platform/linux/DefaultWebBrowser.h"

// GIO alone here: its headers use names that Qt's headers take as keywords.
#include <gio/gio.h>

namespace quillmere {

bool LaunchDefaultWebBrowser() {
    GAppInfo* browser = g_app_info_get_default_for_uri_scheme("http");
    if (!browser)
        browser = g_app_info_get_default_for_uri_scheme("https");
    if (!browser)
        return false;
    GError* error = nullptr;
    // No address: the field codes of the entry's command line expand to nothing, and the
    // browser opens as the user set it up.
    const bool launched = g_app_info_launch(browser, nullptr, nullptr, &error);
    g_clear_error(&error);
    g_object_unref(browser);
    return launched;
}

}  // namespace quillmere
