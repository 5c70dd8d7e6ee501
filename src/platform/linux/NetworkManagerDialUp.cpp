#include "platform/linux/NetworkManagerDialUp.h"

#include <algorithm>
#include <optional>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QList>
#include <QStringList>
#include <QTimer>

#include "platform/linux/BusConnection.h"
#include "platform/linux/DBusErrorCodes.h"
#include "platform/linux/DBusSignalRelay.h"

namespace quillmere {
namespace {

using Bus = CBusConnection::Bus;

const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kManagerInterface = QStringLiteral("org.freedesktop.NetworkManager");
const QString kActiveInterface = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kObjectManagerPath = QStringLiteral("/org/freedesktop");
const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");

// NM_ACTIVE_CONNECTION_STATE_DEACTIVATED.
constexpr uint kDeactivated = 4;

// The connection types that dial: mobile broadband (GSM, CDMA), PPP over Ethernet,
// Bluetooth (dial-up networking and PAN).
bool IsDialUpType(const QString& type) {
    static const QStringList types = {QStringLiteral("gsm"), QStringLiteral("cdma"), QStringLiteral("pppoe"),
                                      QStringLiteral("bluetooth")};
    return types.contains(type);
}

// The property's reply: none when the program began to end during the wait.
std::optional<QDBusMessage> GetProperty(CBusConnection& bus, const QString& path, const QString& interface,
                                        const char* name, int timeoutMs) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, path, kProperties, QStringLiteral("Get"));
    call << interface << QLatin1String(name);
    return bus.Call(call, timeoutMs);
}

// The value inside a property's reply.
QVariant PropertyValue(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QVariant();
    return reply.arguments().first().value<QDBusVariant>().variant();
}

std::optional<QList<QDBusObjectPath>> ObjectPaths(const QVariant& value) {
    if (value.userType() == qMetaTypeId<QDBusArgument>()) {
        const QDBusArgument argument = value.value<QDBusArgument>();
        if (argument.currentSignature() != QLatin1String("ao"))
            return std::nullopt;
        return qdbus_cast<QList<QDBusObjectPath>>(argument);
    }
    if (value.userType() == qMetaTypeId<QList<QDBusObjectPath>>())
        return value.value<QList<QDBusObjectPath>>();
    return std::nullopt;
}

// The errors that say the object is not there (any more).
bool IsNoObjectError(const QString& name) {
    return name == QLatin1String("org.freedesktop.DBus.Error.UnknownObject") ||
           name == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod") ||
           name == QLatin1String("org.freedesktop.DBus.Error.UnknownInterface");
}

}  // namespace

unsigned CNetworkManagerDialUp::List(std::vector<Connection>& connections) {
    connections.clear();
    CBusConnection bus(Bus::System);
    if (!bus.IsConnected())
        return ErrorCodeForDBusError(QLatin1String(dbuserror::kNoServer));
    const std::optional<QDBusMessage> reply =
        GetProperty(bus, kManagerPath, kManagerInterface, "ActiveConnections", kCallTimeoutMs);
    if (!reply)
        return dbuserror::kTimeout;
    if (reply->type() != QDBusMessage::ReplyMessage)
        return ErrorCodeForDBusError(reply->errorName());
    const std::optional<QList<QDBusObjectPath>> paths = ObjectPaths(PropertyValue(*reply));
    if (!paths)
        return dbuserror::kGeneralFailure;
    for (const QDBusObjectPath& path : *paths) {
        // One that went meanwhile has no type any more, and is left out.
        const std::optional<QDBusMessage> type =
            GetProperty(bus, path.path(), kActiveInterface, "Type", kCallTimeoutMs);
        if (!type)
            return dbuserror::kTimeout;
        if (IsDialUpType(PropertyValue(*type).toString()))
            connections.push_back(HandleOf(path.path()));
    }
    return 0;
}

bool CNetworkManagerDialUp::IsGoneOn(CBusConnection& bus, const QString& path, int timeoutMs) {
    const std::optional<QDBusMessage> reply = GetProperty(bus, path, kActiveInterface, "State", timeoutMs);
    if (!reply)
        return false;
    if (reply->type() != QDBusMessage::ReplyMessage)
        return IsNoObjectError(reply->errorName());
    return PropertyValue(*reply).toUInt() == kDeactivated;
}

bool CNetworkManagerDialUp::IsGone(Connection connection) {
    const QString path = PathOf(connection);
    if (path.isEmpty())
        return true;
    CBusConnection bus(Bus::System);
    return bus.IsConnected() && IsGoneOn(bus, path, kCallTimeoutMs);
}

bool CNetworkManagerDialUp::HangUp(Connection connection) {
    const QString path = PathOf(connection);
    if (path.isEmpty())
        return false;
    CBusConnection bus(Bus::System);
    if (!bus.IsConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kManagerPath, kManagerInterface,
                                                       QStringLiteral("DeactivateConnection"));
    call << QVariant::fromValue(QDBusObjectPath(path));
    call.setInteractiveAuthorizationAllowed(true);
    const std::optional<QDBusMessage> reply = bus.Call(call, kHangUpTimeoutMs);
    // A refusal (polkit says no) leaves it up; one that went meanwhile needs no hang-up.
    if (reply && reply->type() == QDBusMessage::ErrorMessage)
        return IsGone(connection);
    return true;
}

bool CNetworkManagerDialUp::WaitUntilGone(Connection connection, int timeoutMilliseconds) {
    const QString path = PathOf(connection);
    if (path.isEmpty())
        return true;
    const QDeadlineTimer deadline(std::max(timeoutMilliseconds, 0));
    CBusConnection bus(Bus::System);
    if (!bus.IsConnected())
        return false;
    auto callTimeout = [&] {
        return static_cast<int>(std::clamp<qint64>(deadline.remainingTime(), 1, kCallTimeoutMs));
    };

    QEventLoop loop;
    bool gone = false;
    bool checking = false;
    bool askAgain = false;
    // Every sign of a change asks for the state; one that comes while a question is on
    // its way asks once more after it.
    auto check = [&] {
        if (checking) {
            askAgain = true;
            return;
        }
        checking = true;
        do {
            askAgain = false;
            gone = gone || IsGoneOn(bus, path, callTimeout());
        } while (askAgain && !gone && !deadline.hasExpired());
        checking = false;
        if (gone || deadline.hasExpired())
            loop.quit();
    };
    CDBusSignalRelay relay([&](const QDBusMessage&) { check(); });
    QDBusConnection& link = bus.Connection();
    const char* slot = SLOT(Receive(QDBusMessage));
    // The connection's own state, the manager's list of active connections (the standard
    // signal, and NetworkManager's own of older versions), the object's removal.
    link.connect(kService, path, kActiveInterface, QStringLiteral("StateChanged"), &relay, slot);
    link.connect(kService, path, kProperties, QStringLiteral("PropertiesChanged"), &relay, slot);
    link.connect(kService, kManagerPath, kProperties, QStringLiteral("PropertiesChanged"), &relay, slot);
    link.connect(kService, kManagerPath, kManagerInterface, QStringLiteral("PropertiesChanged"), &relay, slot);
    link.connect(kService, kObjectManagerPath, kObjectManager, QStringLiteral("InterfacesRemoved"), &relay, slot);

    // It may have gone before the signals were asked for.
    check();
    if (gone || deadline.hasExpired())
        return gone;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, check);
    poll.start(kPollIntervalMs);
    QTimer end;
    end.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
    end.start(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0)));
    loop.exec();
    return gone;
}

CNetworkManagerDialUp::Connection CNetworkManagerDialUp::HandleOf(const QString& path) {
    for (const auto& [handle, known] : paths_) {
        if (known == path)
            return handle;
    }
    paths_.emplace(++lastHandle_, path);
    return lastHandle_;
}

QString CNetworkManagerDialUp::PathOf(Connection connection) const {
    const auto found = paths_.find(connection);
    return found == paths_.end() ? QString() : found->second;
}

}  // namespace quillmere
