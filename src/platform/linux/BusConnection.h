#pragma once

#include <optional>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

namespace quillmere {

// A private connection to the system or the session bus, at the address the environment
// names when it is opened. The shared QDBusConnection::systemBus()/sessionBus() (and libdbus
// below them) keep the first address for the life of the process and stay dead once that
// bus is gone. This one is kept open for the next request to the same address while it
// stays connected, so an entry that falls due does not wait for a connection to be made
// (its authentication and Hello); once that bus is gone, the next request connects anew.
class CBusConnection {
public:
    enum class Bus { System, Session };

    explicit CBusConnection(Bus bus);
    ~CBusConnection();
    CBusConnection(const CBusConnection&) = delete;
    CBusConnection& operator=(const CBusConnection&) = delete;

    bool IsConnected() const { return connection_.isConnected(); }
    QDBusConnection& Connection() { return connection_; }
    // Sends the call and waits for its answer with the event loop running, so the window,
    // the clock and the other requests go on being served meanwhile (and may re-enter).
    // No answer within timeoutMs gives an org.freedesktop.DBus.Error.Timeout error.
    // Nothing when the program began to end during the wait (quitting ends every event
    // loop): whether the peer took the call is then unknown.
    std::optional<QDBusMessage> Call(const QDBusMessage& call, int timeoutMs);
    // Whether a peer owns the name; false too when the question itself fails; nothing when
    // the program began to end during the wait.
    std::optional<bool> HasOwner(const QString& name, int timeoutMs);

    // DBUS_SYSTEM_BUS_ADDRESS, else the standard system socket; DBUS_SESSION_BUS_ADDRESS,
    // else $XDG_RUNTIME_DIR/bus when it exists, else empty (no session bus).
    static QString AddressOf(Bus bus);

private:
    QString name_;
    QDBusConnection connection_;
};

}  // namespace quillmere
