#pragma once

#include <string>
#include <vector>

#include "accessories/IInstalledSoftware.h"

namespace quillmere {

// The installed programs as the desktop knows them: the names of the desktop entries in
// the `applications` folder of each system data folder ($XDG_DATA_DIRS, by default
// /usr/local/share:/usr/share), subfolders included.
//
// The folders are taken in the variable's order and each one's files in the order of
// their paths, so the list is the same on every read. An entry shadowed by one of the
// same id in an earlier folder is not listed (the desktop shows only the earlier one);
// entries that are hidden or not to be displayed are left out, as are entries without a
// name. Equal names of different entries are all kept.
class CDesktopEntrySoftware : public IInstalledSoftware {
public:
    std::vector<std::string> ReadNames() const override;

    // The folders that hold the entries, from the variable's value (unset when null).
    static std::vector<std::string> ApplicationFolders(const char* dataDirs);

    // The entry's name when it is to be listed: the untranslated Name of its
    // [Desktop Entry] group, with the format's escapes undone. False for an entry without
    // a name or one marked Hidden or NoDisplay.
    static bool ListedName(const std::string& text, std::string& name);
};

}  // namespace quillmere
