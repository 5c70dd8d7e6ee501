#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "system/IInstalledSoftware.h"

namespace quillmere {

// The installed programs as registered for uninstallation on the local machine: the
// "DisplayName" of each subkey of HKEY_LOCAL_MACHINE
// Software\Microsoft\Windows\CurrentVersion\Uninstall, in the registry's enumeration
// order, in the program's own registry view (a 32-bit build sees the 32-bit entries).
// The per-user entries are not listed.
//
// An entry without a display name, or whose name is not text (REG_SZ, or REG_EXPAND_SZ
// taken as stored) or longer than 255 characters, is left out; an empty name is kept, as
// are equal names of different entries.
class CRegistryInstalledSoftware : public IInstalledSoftware {
public:
    std::vector<std::string> ReadNames() const override;

    // The display names of the entries under an open uninstall key.
    static std::vector<std::string> NamesUnder(HKEY uninstall);
};

}  // namespace quillmere
