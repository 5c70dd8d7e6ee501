#include "platform/linux/MutterPowerSave.h"

#include <QDBusVariant>

namespace quillmere {
namespace {

constexpr int kModeOn = 0;
constexpr int kModeOff = 3;

}  // namespace

RequestOutcome CMutterPowerSave::Set(bool on) const {
    const QString interface = QStringLiteral("org.gnome.Mutter.DisplayConfig");
    return service_
        .Call(QStringLiteral("/org/gnome/Mutter/DisplayConfig"), QStringLiteral("org.freedesktop.DBus.Properties"),
              QStringLiteral("Set"),
              {interface, QStringLiteral("PowerSaveMode"), QVariant::fromValue(QDBusVariant(on ? kModeOn : kModeOff))})
        .outcome;
}

}  // namespace quillmere
