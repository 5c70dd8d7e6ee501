#include "platform/linux/LinuxScreenSaver.h"

#include <xcb/screensaver.h>

#include <cstdlib>

#include "platform/linux/DBusErrorCodes.h"

namespace quillmere {

bool CLinuxScreenSaver::Available() {
    return display_.Connection() != nullptr || gnome_.Present() || freedesktop_.Present();
}

RequestOutcome CLinuxScreenSaver::StartDefault() { return SetActive(true); }

bool CLinuxScreenSaver::IsRunning(std::string& error) {
    error.clear();
    for (const CScreenSaverService* service : {&gnome_, &freedesktop_}) {
        if (const std::optional<bool> active = service->Active())
            return *active;
    }
    if (const std::optional<bool> active = ActiveThroughX11())
        return *active;
    error = kUnknownStateText;
    return false;
}

RequestOutcome CLinuxScreenSaver::Stop() { return SetActive(false); }

RequestOutcome CLinuxScreenSaver::SetActive(bool active) {
    for (const CScreenSaverService* service : {&gnome_, &freedesktop_}) {
        if (const std::optional<RequestOutcome> outcome = service->SetActive(active))
            return *outcome;
    }
    xcb_connection_t* c = display_.Connection();
    if (!c)
        return RequestOutcome::Refused(
            dbuserror::kServerUnavailable,
            "No screen saver service of the session takes the request, and there is no X server.");
    if (!display_.Check(xcb_force_screen_saver_checked(c, active ? XCB_SCREEN_SAVER_ACTIVE : XCB_SCREEN_SAVER_RESET)))
        return RequestOutcome::Refused(dbuserror::kGeneralFailure, "The X server refused to force its screen saver.");
    return {};
}

std::optional<bool> CLinuxScreenSaver::ActiveThroughX11() {
    xcb_connection_t* c = display_.Connection();
    if (!c)
        return std::nullopt;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_screensaver_id);
    if (!extension || !extension->present)
        return std::nullopt;
    xcb_generic_error_t* error = nullptr;
    xcb_screensaver_query_info_reply_t* info =
        xcb_screensaver_query_info_reply(c, xcb_screensaver_query_info(c, display_.Root()), &error);
    std::free(error);
    if (!info)
        return std::nullopt;
    // Cycle: on, and changing the picture now and then.
    const bool on = info->state == XCB_SCREENSAVER_STATE_ON || info->state == XCB_SCREENSAVER_STATE_CYCLE;
    std::free(info);
    return on;
}

}  // namespace quillmere
