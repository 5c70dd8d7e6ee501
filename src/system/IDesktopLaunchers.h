#pragma once

#include "system/DesktopShortcut.h"

namespace quillmere {

// Putting launchers on the user's desktop.
class IDesktopLaunchers {
public:
    virtual ~IDesktopLaunchers() = default;
    // Readies the system's shell objects for this use; false when it cannot (the system's
    // last error says why).
    virtual bool Begin() = 0;
    virtual void End() = 0;
    // Makes the launcher, replacing one of the same name; false when it could not be made
    // (the system's last error says why), and nothing half made is left behind.
    virtual bool Create(const DesktopShortcut& shortcut) = 0;
};

}  // namespace quillmere
