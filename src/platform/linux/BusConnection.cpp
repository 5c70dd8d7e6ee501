#include "platform/linux/BusConnection.h"

#include <atomic>

#include <QDBusMessage>
#include <QFileInfo>

namespace quillmere {
namespace {

QString NextConnectionName() {
    static std::atomic<int> serial {0};
    return QStringLiteral("quillmere-bus-%1").arg(++serial);
}

QDBusConnection Open(const QString& address, const QString& name) {
    // An empty address would make connectToBus fail too, but with a warning on stderr.
    return address.isEmpty() ? QDBusConnection(name) : QDBusConnection::connectToBus(address, name);
}

}  // namespace

CBusConnection::CBusConnection(Bus bus) : name_(NextConnectionName()), connection_(Open(AddressOf(bus), name_)) {}

CBusConnection::~CBusConnection() {
    connection_ = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(name_);
}

bool CBusConnection::HasOwner(const QString& name, int timeoutMs) {
    if (!IsConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                       QStringLiteral("/org/freedesktop/DBus"),
                                                       QStringLiteral("org.freedesktop.DBus"),
                                                       QStringLiteral("NameHasOwner"));
    call << name;
    const QDBusMessage reply = connection_.call(call, QDBus::Block, timeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().first().toBool();
}

QString CBusConnection::AddressOf(Bus bus) {
    if (bus == Bus::System) {
        const QString address = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
        return address.isEmpty() ? QStringLiteral("unix:path=/run/dbus/system_bus_socket") : address;
    }
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty())
        return address;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString socket = runtime + QStringLiteral("/bus");
    if (!runtime.isEmpty() && QFileInfo(socket).exists())
        return QStringLiteral("unix:path=") + socket;
    return QString();
}

}  // namespace quillmere
