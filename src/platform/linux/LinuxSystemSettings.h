#pragma once

#include <string>
#include <vector>

#include "system/ISystemSettings.h"

namespace quillmere {

// The desktop's own settings program: GNOME Settings panels, KDE System Settings modules
// or Xfce's settings tools, for the desktop that XDG_CURRENT_DESKTOP names (names split
// by ':', the first known one that is installed), else the first installed of GNOME, KDE
// and Xfce. A desktop is installed when one of its programs is; a page of its settings
// program is there when the desktop entry it installs with it is. The page table is in
// the source file.
//
// A program is installed when an executable regular file of its name is in a folder of
// PATH. Empty and relative entries of PATH are skipped, so the working folder never
// decides what runs, and the file found is started by its full path: what was checked is
// what runs. Programs start detached, without a shell, with nothing on their standard
// input and output, and are never waited for. PATH and the desktop are read at each call.
class CLinuxSystemSettings : public ISystemSettings {
public:
    bool CanOpen(SettingsPage page) const override;
    void Open(SettingsPage page) override;
    // The chosen desktop's system information program, else the first installed one of
    // the other desktops.
    Launch OpenSystemInformation() override;

    // The full path of the program in the folders of `path` (the value of PATH; the
    // system's default search path when null); empty when it is not installed.
    static std::string FindProgram(const std::string& name, const char* path);
};

}  // namespace quillmere
