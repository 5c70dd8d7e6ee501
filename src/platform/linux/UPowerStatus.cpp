#include "platform/linux/UPowerStatus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QList>
#include <QVariantMap>

#include "platform/linux/BatteryFlag.h"
#include "platform/linux/BusConnection.h"

namespace quillmere {
namespace {

constexpr const char* kService = "org.freedesktop.UPower";
constexpr const char* kPath = "/org/freedesktop/UPower";
constexpr const char* kInterface = "org.freedesktop.UPower";
constexpr const char* kDeviceInterface = "org.freedesktop.UPower.Device";
constexpr const char* kDisplayDevice = "/org/freedesktop/UPower/devices/DisplayDevice";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";

// UPower's device types and states.
constexpr uint kLinePower = 1;
constexpr uint kBattery = 2;
constexpr uint kCharging = 1;
constexpr uint kDischarging = 2;

class Caller {
public:
    Caller(QDBusConnection& bus, int budgetMs) : bus_(bus), deadline_(budgetMs) {}

    // The reply's first argument; none on an error or when the budget is spent.
    std::optional<QVariant> Call(const QString& path, const char* interface, const char* method,
                                 const QVariantList& args) {
        const qint64 left = deadline_.remainingTime();
        if (left == 0)
            return std::nullopt;
        QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), path, QLatin1String(interface),
                                                           QLatin1String(method));
        call.setArguments(args);
        const QDBusMessage reply = bus_.call(call, QDBus::Block, static_cast<int>(std::max<qint64>(left, 1)));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return std::nullopt;
        return reply.arguments().first();
    }

    std::optional<QVariantMap> GetAll(const QString& path) {
        const std::optional<QVariant> value = Call(path, kProperties, "GetAll", {QLatin1String(kDeviceInterface)});
        if (!value || value->userType() != qMetaTypeId<QDBusArgument>())
            return std::nullopt;
        return qdbus_cast<QVariantMap>(*value);
    }

private:
    QDBusConnection& bus_;
    QDeadlineTimer deadline_;
};

std::optional<bool> OnBattery(Caller& caller) {
    const std::optional<QVariant> value =
        caller.Call(QLatin1String(kPath), kProperties, "Get", {QLatin1String(kInterface), QStringLiteral("OnBattery")});
    if (!value || value->userType() != qMetaTypeId<QDBusVariant>())
        return std::nullopt;
    const QVariant inner = value->value<QDBusVariant>().variant();
    if (inner.userType() != QMetaType::Bool)
        return std::nullopt;
    return inner.toBool();
}

// Whether a line power device is there and whether one is online; both false when the
// devices cannot be listed.
struct LinePower {
    bool seen = false;
    bool online = false;
};

LinePower ReadLinePower(Caller& caller) {
    LinePower line;
    const std::optional<QVariant> list = caller.Call(QLatin1String(kPath), kInterface, "EnumerateDevices", {});
    if (!list || list->userType() != qMetaTypeId<QDBusArgument>())
        return line;
    for (const QDBusObjectPath& device : qdbus_cast<QList<QDBusObjectPath>>(*list)) {
        const std::optional<QVariantMap> properties = caller.GetAll(device.path());
        if (!properties || properties->value(QStringLiteral("Type")).toUInt() != kLinePower)
            continue;
        line.seen = true;
        line.online = line.online || properties->value(QStringLiteral("Online")).toBool();
    }
    return line;
}

void ReadBattery(Caller& caller, PowerStatusRecord& record) {
    const std::optional<QVariantMap> display = caller.GetAll(QLatin1String(kDisplayDevice));
    if (!display)
        return;
    if (!display->value(QStringLiteral("IsPresent")).toBool() ||
        display->value(QStringLiteral("Type")).toUInt() != kBattery) {
        record.batteryFlag = battery::kNoBattery;
        return;
    }
    const double percentage = display->value(QStringLiteral("Percentage")).toDouble();
    const int percent = std::clamp(static_cast<int>(std::lround(percentage)), 0, 100);
    const uint state = display->value(QStringLiteral("State")).toUInt();
    record.batteryLifePercent = percent;
    record.batteryFlag = BatteryFlag(percent, state == kCharging);
    const qlonglong timeToEmpty = display->value(QStringLiteral("TimeToEmpty")).toLongLong();
    if (state == kDischarging && timeToEmpty > 0 && timeToEmpty <= std::numeric_limits<int>::max())
        record.batteryLifeTime = static_cast<int>(timeToEmpty);
}

}  // namespace

CUPowerStatus::CUPowerStatus(int budgetMs) : budgetMs_(budgetMs) {}

CUPowerStatus::~CUPowerStatus() = default;

bool CUPowerStatus::Read(PowerStatusRecord& record) {
    if (!bus_ || !bus_->IsConnected())
        bus_ = std::make_unique<CBusConnection>(CBusConnection::Bus::System);
    if (!bus_->IsConnected())
        return false;
    Caller caller(bus_->Connection(), budgetMs_);
    const std::optional<bool> onBattery = OnBattery(caller);
    if (!onBattery)
        return false;
    PowerStatusRecord read;
    // Either one saying the line is off warns the user: the note only asks to plug in.
    const LinePower line = ReadLinePower(caller);
    read.acLineStatus = *onBattery || (line.seen && !line.online) ? 0 : 1;
    ReadBattery(caller, read);
    record = read;
    return true;
}

}  // namespace quillmere
