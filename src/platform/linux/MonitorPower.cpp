#include "platform/linux/MonitorPower.h"

#include <xcb/dpms.h>

#include <cstdlib>

#include "platform/linux/DBusErrorCodes.h"
#include "platform/linux/DesktopSession.h"

namespace quillmere {

bool CMonitorPower::HasWay(bool on) { return DpmsCapable() || mutter_.Present() || (!on && powerDevil_.Present()); }

RequestOutcome CMonitorPower::Set(bool on) {
    const bool dpmsFirst = !CDesktopSession::IsWayland();
    if (dpmsFirst && DpmsCapable())
        return SetThroughDpms(on);
    if (mutter_.Present())
        return mutter_.Set(on);
    if (powerDevil_.Present()) {
        if (!on)
            return powerDevil_.TurnOff();
        return RequestOutcome::Refused(dbuserror::kNotSupported,
                                       "KDE Plasma turns the monitor on at a key press or a move of the mouse only.");
    }
    if (!dpmsFirst && DpmsCapable())
        return SetThroughDpms(on);
    return RequestOutcome::Refused(dbuserror::kNotSupported,
                                   "Neither the X server's DPMS nor a display service of the desktop is there.");
}

bool CMonitorPower::DpmsCapable() {
    xcb_connection_t* c = display_.Connection();
    if (!c)
        return false;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_dpms_id);
    if (!extension || !extension->present)
        return false;
    xcb_generic_error_t* error = nullptr;
    xcb_dpms_capable_reply_t* capable = xcb_dpms_capable_reply(c, xcb_dpms_capable(c), &error);
    std::free(error);
    const bool canDo = capable && capable->capable;
    std::free(capable);
    return canDo;
}

RequestOutcome CMonitorPower::SetThroughDpms(bool on) {
    const RequestOutcome refused =
        RequestOutcome::Refused(dbuserror::kGeneralFailure, "The X server refused the DPMS request.");
    xcb_connection_t* c = display_.Connection();
    if (!c)
        return refused;
    xcb_generic_error_t* error = nullptr;
    xcb_dpms_info_reply_t* info = xcb_dpms_info_reply(c, xcb_dpms_info(c), &error);
    std::free(error);
    if (!info)
        return refused;
    const bool enabled = info->state != 0;
    std::free(info);

    if (on) {
        // With DPMS off the server keeps the monitor on already.
        if (!enabled)
            return {};
        const bool forced = display_.Check(xcb_dpms_force_level_checked(c, XCB_DPMS_DPMS_MODE_ON));
        if (dpmsEnabledHere_)
            display_.Check(xcb_dpms_disable_checked(c));
        dpmsEnabledHere_ = false;
        return forced ? RequestOutcome{} : refused;
    }
    // The server forces a level only while DPMS is enabled.
    if (!enabled) {
        if (!display_.Check(xcb_dpms_enable_checked(c)))
            return refused;
        dpmsEnabledHere_ = true;
    }
    return display_.Check(xcb_dpms_force_level_checked(c, XCB_DPMS_DPMS_MODE_OFF)) ? RequestOutcome{} : refused;
}

}  // namespace quillmere
