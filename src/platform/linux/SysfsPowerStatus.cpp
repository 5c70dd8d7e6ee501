#include "platform/linux/SysfsPowerStatus.h"

#include <optional>
#include <utility>

#include <QDir>
#include <QFile>

#include "platform/linux/BatteryFlag.h"

namespace quillmere {
namespace {

QString ReadAttribute(const QString& supply, const char* name) {
    QFile file(supply + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.read(256)).trimmed();
}

std::optional<int> ReadNumber(const QString& supply, const char* name) {
    bool ok = false;
    const int value = ReadAttribute(supply, name).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

CSysfsPowerStatus::CSysfsPowerStatus(QString folder) : folder_(std::move(folder)) {}

bool CSysfsPowerStatus::Read(PowerStatusRecord& record) {
    // The supplies are links to their devices: follow them.
    const QDir folder(folder_);
    bool mainsSeen = false;
    bool mainsOnline = false;
    bool batterySeen = false;
    std::optional<int> percent;
    bool charging = false;
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString supply = folder.filePath(name);
        const QString type = ReadAttribute(supply, "type");
        if (type == QLatin1String("Mains")) {
            if (const std::optional<int> online = ReadNumber(supply, "online")) {
                mainsSeen = true;
                mainsOnline = mainsOnline || *online != 0;
            }
        } else if (type == QLatin1String("Battery") && !batterySeen && ReadNumber(supply, "present").value_or(1) != 0) {
            batterySeen = true;
            percent = ReadNumber(supply, "capacity");
            charging = ReadAttribute(supply, "status") == QLatin1String("Charging");
        }
    }
    if (!mainsSeen)
        return false;
    PowerStatusRecord read;
    read.acLineStatus = mainsOnline ? 1 : 0;
    if (!batterySeen) {
        read.batteryFlag = battery::kNoBattery;
    } else if (percent && *percent >= 0 && *percent <= 100) {
        read.batteryLifePercent = *percent;
        read.batteryFlag = BatteryFlag(*percent, charging);
    }
    record = read;
    return true;
}

}  // namespace quillmere
