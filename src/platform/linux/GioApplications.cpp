#include "platform/linux/GioApplications.h"

// GIO alone here: its headers use names that Qt's headers take as keywords.
#include <gio/gio.h>

namespace quillmere {

void ForEachShownApplication(void (*add)(void* context, const char* name), void* context) {
    GList* all = g_app_info_get_all();
    for (GList* item = all; item; item = item->next) {
        GAppInfo* info = G_APP_INFO(item->data);
        if (!g_app_info_should_show(info))
            continue;
        if (const char* name = g_app_info_get_name(info))
            add(context, name);
    }
    g_list_free_full(all, g_object_unref);
}

}  // namespace quillmere
