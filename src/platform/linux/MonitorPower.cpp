#include "platform/linux/MonitorPower.h"

#include <xcb/dpms.h>

#include <cstdlib>
#include <optional>

#include <QDBusMessage>
#include <QDBusVariant>

#include "platform/linux/BusConnection.h"

namespace quillmere {
namespace {

constexpr const char* kMutterService = "org.gnome.Mutter.DisplayConfig";
constexpr const char* kMutterPath = "/org/gnome/Mutter/DisplayConfig";
constexpr const char* kMutterInterface = "org.gnome.Mutter.DisplayConfig";
// Mutter's PowerSaveMode values.
constexpr int kMutterOn = 0;
constexpr int kMutterOff = 3;

}  // namespace

bool CMonitorPower::HasWay() { return display_.Connection() != nullptr || MutterPresent(); }

bool CMonitorPower::MutterPresent() {
    CBusConnection bus(CBusConnection::Bus::Session);
    const std::optional<bool> present = bus.HasOwner(QLatin1String(kMutterService), kBusTimeoutMs);
    // While the program ends nothing is claimed either way.
    return !present || *present;
}

void CMonitorPower::Set(bool on) {
    if (!SetThroughDpms(on))
        SetThroughMutter(on);
}

bool CMonitorPower::SetThroughDpms(bool on) {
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
    if (!canDo)
        return false;
    error = nullptr;
    xcb_dpms_info_reply_t* info = xcb_dpms_info_reply(c, xcb_dpms_info(c), &error);
    std::free(error);
    if (!info)
        return false;
    const bool enabled = info->state != 0;
    std::free(info);

    if (on) {
        // With DPMS off the server keeps the monitor on already.
        if (!enabled)
            return true;
        display_.Check(xcb_dpms_force_level_checked(c, XCB_DPMS_DPMS_MODE_ON));
        if (dpmsEnabledHere_)
            display_.Check(xcb_dpms_disable_checked(c));
        dpmsEnabledHere_ = false;
        return true;
    }
    // The server forces a level only while DPMS is enabled.
    if (!enabled) {
        if (!display_.Check(xcb_dpms_enable_checked(c)))
            return false;
        dpmsEnabledHere_ = true;
    }
    display_.Check(xcb_dpms_force_level_checked(c, XCB_DPMS_DPMS_MODE_OFF));
    return true;
}

void CMonitorPower::SetThroughMutter(bool on) {
    CBusConnection bus(CBusConnection::Bus::Session);
    const std::optional<bool> present = bus.HasOwner(QLatin1String(kMutterService), kBusTimeoutMs);
    if (!present || !*present)
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(kMutterService), QLatin1String(kMutterPath),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    call << QLatin1String(kMutterInterface) << QStringLiteral("PowerSaveMode")
         << QVariant::fromValue(QDBusVariant(on ? kMutterOn : kMutterOff));
    bus.Call(call, kBusTimeoutMs);
}

}  // namespace quillmere
