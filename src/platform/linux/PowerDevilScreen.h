#pragma once

#include "platform/linux/SessionService.h"
#include "system/RequestOutcome.h"

namespace quillmere {

// KDE Plasma's monitors through its power management (PowerDevil): the daemon's own
// "Turn Off Screen" action, which Plasma 5.27 offers to other programs only as a global
// shortcut of the component org_kde_powerdevil, so it is invoked through KDE's global
// shortcut service. Plasma has no action that turns the monitor on: any key press or move
// of the mouse does.
class CPowerDevilScreen {
public:
    // PowerDevil runs in the session.
    bool Present() const { return powerDevil_.Present(); }
    RequestOutcome TurnOff() const;

private:
    CSessionService powerDevil_{"org.kde.Solid.PowerManagement"};
    CSessionService shortcuts_{"org.kde.kglobalaccel"};
};

}  // namespace quillmere
