#include "platform/linux/LauncherTrust.h"

#include <cerrno>

// GIO alone here: its headers use names that Qt's headers take as keywords.
#include <gio/gio.h>

namespace quillmere {

void MarkLauncherTrusted(const std::string& path) {
    const int error = errno;
    GFile* file = g_file_new_for_path(path.c_str());
    GError* failure = nullptr;
    g_file_set_attribute_string(file, "metadata::trusted", "true", G_FILE_QUERY_INFO_NONE, nullptr, &failure);
    g_clear_error(&failure);
    g_object_unref(file);
    errno = error;
}

}  // namespace quillmere
