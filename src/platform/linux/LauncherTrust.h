#pragma once

#include <string>

namespace quillmere {

// Marks a launcher file trusted (GVfs metadata "metadata::trusted"), which GNOME's desktop
// asks for before it runs one. Where no metadata store is there the mark is not needed and
// nothing happens. Leaves errno as it was.
void MarkLauncherTrusted(const std::string& path);

}  // namespace quillmere
