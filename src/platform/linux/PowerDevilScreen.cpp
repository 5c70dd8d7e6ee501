#include "platform/linux/PowerDevilScreen.h"

#include <QStringList>

#include "platform/linux/DBusErrorCodes.h"

namespace quillmere {
namespace {

constexpr const char* kComponentPath = "/component/org_kde_powerdevil";
constexpr const char* kComponentInterface = "org.kde.kglobalaccel.Component";
constexpr const char* kTurnOffScreen = "Turn Off Screen";

}  // namespace

RequestOutcome CPowerDevilScreen::TurnOff() const {
    const QString path = QLatin1String(kComponentPath);
    const QString interface = QLatin1String(kComponentInterface);
    // Invoking a shortcut the component lacks does nothing and says nothing: ask first.
    const CSessionService::Reply names = shortcuts_.Call(path, interface, QStringLiteral("shortcutNames"));
    if (!names.outcome.Taken())
        return names.outcome;
    if (!names.arguments.isEmpty() && !names.arguments.first().toStringList().contains(QLatin1String(kTurnOffScreen)))
        return RequestOutcome::Refused(dbuserror::kNotSupported,
                                       "KDE's power management offers no \"Turn Off Screen\" action here.");
    return shortcuts_.Call(path, interface, QStringLiteral("invokeShortcut"), {QLatin1String(kTurnOffScreen)}).outcome;
}

}  // namespace quillmere
