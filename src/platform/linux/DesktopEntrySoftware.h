#pragma once

#include <string>
#include <vector>

#include "system/IInstalledSoftware.h"

namespace quillmere {

// The installed programs as the desktop entries name them, read without GIO (the list
// where the GIO module is missing): the names of the entries in the `applications` folder
// of the user's data folder and of each system data folder, subfolders included.
//
// The folders are taken in the order of EntryFolders and each one's files in the order of
// their paths, so the list is the same on every read. An entry shadowed by one of the
// same id in an earlier folder is not listed (the desktop shows only the earlier one);
// entries that are hidden or not to be displayed are left out, as are entries without a
// name. Equal names of different entries are all kept. Which desktops an entry is for
// (OnlyShowIn, NotShowIn) is GIO's to say.
class CDesktopEntrySoftware : public IInstalledSoftware {
public:
    std::vector<std::string> ReadNames() const override;

    // The folders that hold the system's entries, from the value of XDG_DATA_DIRS (unset
    // when null).
    static std::vector<std::string> ApplicationFolders(const char* dataDirs);
    // Every folder of entries, the user's first: $XDG_DATA_HOME/applications
    // (~/.local/share/applications), then the system's.
    static std::vector<std::string> EntryFolders();

    // The entry's name when it is to be listed: the untranslated Name of its
    // [Desktop Entry] group, with the format's escapes undone. False for an entry without
    // a name or one marked Hidden or NoDisplay.
    static bool ListedName(const std::string& text, std::string& name);
};

}  // namespace quillmere
