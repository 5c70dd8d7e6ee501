#pragma once

#include "platform/linux/MutterPowerSave.h"
#include "platform/linux/PowerDevilScreen.h"
#include "platform/linux/X11Display.h"
#include "system/RequestOutcome.h"

namespace quillmere {

// Turns the monitor off or on: the X server's DPMS, GNOME's display configuration or KDE's
// power management. In an X11 session DPMS goes first; in a Wayland session the desktop's
// service does, as Xwayland drives no monitor. With none of them there is no way.
class CMonitorPower {
public:
    CMonitorPower() = default;
    explicit CMonitorPower(const CX11Display& display) : display_(display) {}

    // Some way to turn the monitor on (or off) is there.
    bool HasWay(bool on);
    RequestOutcome Set(bool on);

private:
    // The X server can force a DPMS level.
    bool DpmsCapable();
    RequestOutcome SetThroughDpms(bool on);

    CX11Display display_;
    CMutterPowerSave mutter_;
    CPowerDevilScreen powerDevil_;
    // DPMS was off and had to be switched on to turn the monitor off: it goes back off
    // when the monitor comes on again, so the user's own setting stays.
    bool dpmsEnabledHere_ = false;
};

}  // namespace quillmere
