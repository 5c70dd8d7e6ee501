#include "platform/linux/LinuxScreenSaver.h"

#include <xcb/screensaver.h>

#include <cstdlib>

#include <QDBusMessage>

#include "platform/linux/BusConnection.h"

namespace quillmere {
namespace {

constexpr const char* kService = "org.freedesktop.ScreenSaver";
constexpr const char* kPath = "/org/freedesktop/ScreenSaver";
constexpr const char* kInterface = "org.freedesktop.ScreenSaver";

// The peer's answer to a call, or none when no peer answered it.
std::optional<QDBusMessage> CallPeer(const char* method, const QVariantList& args, int timeoutMs) {
    CBusConnection bus(CBusConnection::Bus::Session);
    if (!bus.IsConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                       QLatin1String(kInterface), QLatin1String(method));
    call.setArguments(args);
    std::optional<QDBusMessage> reply = bus.Call(call, timeoutMs);
    if (!reply || reply->type() != QDBusMessage::ReplyMessage)
        return std::nullopt;
    return reply;
}

}  // namespace

bool CLinuxScreenSaver::Available() {
    if (display_.Connection())
        return true;
    CBusConnection bus(CBusConnection::Bus::Session);
    const std::optional<bool> present = bus.HasOwner(QLatin1String(kService), kBusTimeoutMs);
    // While the program ends nothing is claimed either way.
    return !present || *present;
}

void CLinuxScreenSaver::StartDefault() {
    if (!SetActiveThroughBus(true))
        ForceX11(true);
}

bool CLinuxScreenSaver::IsRunning(std::string& error) {
    error.clear();
    if (const std::optional<bool> active = ActiveThroughBus())
        return *active;
    if (const std::optional<bool> active = ActiveThroughX11())
        return *active;
    error = kUnknownStateText;
    return false;
}

void CLinuxScreenSaver::Stop() {
    if (!SetActiveThroughBus(false))
        ForceX11(false);
}

bool CLinuxScreenSaver::SetActiveThroughBus(bool active) {
    return CallPeer("SetActive", {active}, kBusTimeoutMs).has_value();
}

std::optional<bool> CLinuxScreenSaver::ActiveThroughBus() {
    const std::optional<QDBusMessage> reply = CallPeer("GetActive", {}, kBusTimeoutMs);
    if (!reply || reply->arguments().isEmpty() || reply->arguments().first().userType() != QMetaType::Bool)
        return std::nullopt;
    return reply->arguments().first().toBool();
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

void CLinuxScreenSaver::ForceX11(bool active) {
    if (xcb_connection_t* c = display_.Connection())
        display_.Check(xcb_force_screen_saver_checked(c, active ? XCB_SCREEN_SAVER_ACTIVE : XCB_SCREEN_SAVER_RESET));
}

}  // namespace quillmere
