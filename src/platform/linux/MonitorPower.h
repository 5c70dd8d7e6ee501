#pragma once

#include "platform/linux/X11Display.h"

namespace quillmere {

// Turns the monitor off or on: the X server's DPMS, else GNOME's display configuration
// on the session bus (Wayland). On an X server without DPMS (Xvfb) nothing happens; with
// neither an X server nor GNOME's service there is no way at all.
class CMonitorPower {
public:
    static constexpr int kBusTimeoutMs = 5000;

    CMonitorPower() = default;
    explicit CMonitorPower(const CX11Display& display) : display_(display) {}

    // An X server, or GNOME's display configuration on the session bus.
    bool HasWay();
    void Set(bool on);

private:
    // False when the X server cannot do it.
    bool SetThroughDpms(bool on);
    void SetThroughMutter(bool on);
    bool MutterPresent();

    CX11Display display_;
    // DPMS was off and had to be switched on to turn the monitor off: it goes back off
    // when the monitor comes on again, so the user's own setting stays.
    bool dpmsEnabledHere_ = false;
};

}  // namespace quillmere
