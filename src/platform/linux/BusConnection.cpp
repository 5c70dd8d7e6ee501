#include "platform/linux/BusConnection.h"

#include <atomic>
#include <limits>
#include <mutex>
#include <vector>

#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

namespace quillmere {
namespace {

QString NextConnectionName() {
    static std::atomic<int> serial{0};
    return QStringLiteral("quillmere-bus-%1").arg(++serial);
}

QDBusConnection Open(const QString& address, const QString& name) {
    // An empty address would make connectToBus fail too, but with a warning on stderr.
    return address.isEmpty() ? QDBusConnection(name) : QDBusConnection::connectToBus(address, name);
}

// The connections kept open, one for each bus address.
struct KeptConnection {
    QString address;
    QString name;
};
std::mutex g_keptLock;
std::vector<KeptConnection> g_kept;

}  // namespace

CBusConnection::CBusConnection(Bus bus) : connection_(QString()) {
    const QString address = AddressOf(bus);
    const std::lock_guard<std::mutex> lock(g_keptLock);
    for (auto kept = g_kept.begin(); kept != g_kept.end(); ++kept) {
        if (kept->address != address)
            continue;
        QDBusConnection open(kept->name);
        if (open.isConnected()) {
            name_ = kept->name;
            connection_ = open;
            return;
        }
        // That bus went away: a connection of its own to whatever listens there now.
        QDBusConnection::disconnectFromBus(kept->name);
        g_kept.erase(kept);
        break;
    }
    name_ = NextConnectionName();
    connection_ = Open(address, name_);
    if (connection_.isConnected())
        g_kept.push_back({address, name_});
}

CBusConnection::~CBusConnection() {
    connection_ = QDBusConnection(QString());
    const std::lock_guard<std::mutex> lock(g_keptLock);
    for (const KeptConnection& kept : g_kept) {
        if (kept.name == name_)
            return;
    }
    QDBusConnection::disconnectFromBus(name_);
}

std::optional<QDBusMessage> CBusConnection::Call(const QDBusMessage& call, int timeoutMs) {
    // The time-out is ours alone: libdbus's own would end the call with a NoReply that
    // could not be told from a peer that left without answering.
    QDBusPendingCallWatcher watcher(connection_.asyncCall(call, std::numeric_limits<int>::max()));
    if (watcher.isFinished())
        return watcher.reply();
    // Everything the wait uses lives here, so nothing outlives it or is reached after it.
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    deadline.start(timeoutMs);
    loop.exec();
    // A nested wait (a request started meanwhile) may have kept this one past its answer
    // or its deadline: the answer counts first.
    if (watcher.isFinished())
        return watcher.reply();
    if (timedOut)
        return QDBusMessage::createError(QStringLiteral("org.freedesktop.DBus.Error.Timeout"),
                                         QStringLiteral("No answer in time"));
    return std::nullopt;
}

std::optional<bool> CBusConnection::HasOwner(const QString& name, int timeoutMs) {
    if (!IsConnected())
        return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    call << name;
    const std::optional<QDBusMessage> reply = Call(call, timeoutMs);
    if (!reply)
        return std::nullopt;
    return reply->type() == QDBusMessage::ReplyMessage && !reply->arguments().isEmpty() &&
           reply->arguments().first().toBool();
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
