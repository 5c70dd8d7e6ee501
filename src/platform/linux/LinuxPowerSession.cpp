#include "platform/linux/LinuxPowerSession.h"

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <vector>

#include <QDBusMessage>
#include <QFile>
#include <QVariantList>

#include "platform/linux/BusConnection.h"
#include "platform/linux/DBusErrorCodes.h"

namespace quillmere {
namespace {

using Bus = CBusConnection::Bus;

constexpr const char* kLogindService = "org.freedesktop.login1";
constexpr const char* kLogindPath = "/org/freedesktop/login1";
constexpr const char* kLogindInterface = "org.freedesktop.login1.Manager";

struct DBusRequest {
    const char* method;  // nullptr: the peer has no such request, logind takes it
    QVariantList args;
};

struct SessionManager {
    const char* service;
    const char* path;
    const char* interface;
    // LXQt declares its requests no-reply, and ends its process while answering them.
    bool replies;
    DBusRequest shutDown;
    DBusRequest restart;
    DBusRequest logOff;
    DBusRequest forcedLogOff;
};

// The desktops whose session manager takes the normal requests, so that programs can
// save their work first. The first whose name is owned on the session bus is used.
const std::vector<SessionManager>& SessionManagers() {
    static const std::vector<SessionManager> table = {
        {"org.kde.Shutdown", "/Shutdown", "org.kde.Shutdown", true,
         {"logoutAndShutdown", {}}, {"logoutAndReboot", {}}, {"logout", {}}, {nullptr, {}}},
        // Shutdown/Restart(allow_save), Logout(show_dialog, allow_save).
        {"org.xfce.SessionManager", "/org/xfce/SessionManager", "org.xfce.Session.Manager", true,
         {"Shutdown", {true}}, {"Restart", {true}}, {"Logout", {false, true}}, {"Logout", {false, false}}},
        {"org.lxqt.session", "/LXQtSession", "org.lxqt.session", false,
         {"powerOff", {}}, {"reboot", {}}, {"logout", {}}, {nullptr, {}}},
        // Logout(mode): 1 without the confirmation dialog, 2 without asking programs either.
        {"org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager", true,
         {"Shutdown", {}}, {"Reboot", {}}, {"Logout", {1u}}, {"Logout", {2u}}},
    };
    return table;
}

const SessionManager* FindSessionManager(CBusConnection& session, int timeoutMs) {
    for (const SessionManager& manager : SessionManagers())
        if (session.HasOwner(QLatin1String(manager.service), timeoutMs))
            return &manager;
    return nullptr;
}

const DBusRequest& SessionManagerRequest(const SessionManager& manager, PowerKind kind, bool force) {
    static const DBusRequest none {nullptr, {}};
    switch (kind) {
    case PowerKind::ShutDown: return force ? none : manager.shutDown;
    case PowerKind::Restart: return force ? none : manager.restart;
    case PowerKind::LogOff: return force ? manager.forcedLogOff : manager.logOff;
    default: return none;
    }
}

// XDG_SESSION_ID names the session this program runs in. Without it, logind's "auto" is
// the caller's own session, or the user's graphical one when the caller has none (as
// when the program was started by a user service).
QString SessionId() {
    const QString id = qEnvironmentVariable("XDG_SESSION_ID");
    return id.isEmpty() ? QStringLiteral("auto") : id;
}

DBusRequest LogindExitRequest(PowerKind kind) {
    switch (kind) {
    case PowerKind::ShutDown: return {"PowerOff", {true}};
    case PowerKind::Restart: return {"Reboot", {true}};
    default: return {"TerminateSession", {SessionId()}};
    }
}

// 0 when the peer accepted the request, otherwise the code of its error.
unsigned Call(CBusConnection& bus, const char* service, const char* path, const char* interface,
              const DBusRequest& request, bool waitForReply, int timeoutMs) {
    if (!bus.IsConnected())
        return ErrorCodeForDBusError(QLatin1String(dbuserror::kNoServer));
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(service), QLatin1String(path),
                                                       QLatin1String(interface), QLatin1String(request.method));
    call.setArguments(request.args);
    // logind may ask polkit to authenticate the user (the methods' "interactive" true).
    call.setInteractiveAuthorizationAllowed(true);
    if (!waitForReply) {
        if (!bus.Connection().send(call))
            return ErrorCodeForDBusError(bus.Connection().lastError().name());
        // A round trip to the bus behind it: once answered, the request has been passed on,
        // before this connection closes.
        bus.HasOwner(QLatin1String(service), timeoutMs);
        return 0;
    }
    const QDBusMessage reply = bus.Connection().call(call, QDBus::Block, timeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage ? 0 : ErrorCodeForDBusError(reply.errorName());
}

unsigned CallLogind(const DBusRequest& request, int timeoutMs) {
    CBusConnection system(Bus::System);
    return Call(system, kLogindService, kLogindPath, kLogindInterface, request, true, timeoutMs);
}

unsigned ExitRequest(PowerKind kind, bool force, int timeoutMs) {
    {
        CBusConnection session(Bus::Session);
        if (const SessionManager* manager = FindSessionManager(session, timeoutMs)) {
            const DBusRequest& request = SessionManagerRequest(*manager, kind, force);
            if (request.method)
                return Call(session, manager->service, manager->path, manager->interface, request, manager->replies,
                            timeoutMs);
        }
    }
    return CallLogind(LogindExitRequest(kind), timeoutMs);
}

QString SysfsStatePath() {
    const QString root = qEnvironmentVariable("QUILLMERE_SYSFS_ROOT");
    return (root.isEmpty() ? QStringLiteral("/sys") : root) + QStringLiteral("/power/state");
}

// Whether the kernel's state file is writable and offers the state ("freeze mem disk").
bool SysfsOffers(const char* state) {
    const QString path = SysfsStatePath();
    if (::access(QFile::encodeName(path).constData(), W_OK) != 0)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return QString::fromLatin1(file.readAll()).simplified().split(QLatin1Char(' ')).contains(QLatin1String(state));
}

// The kernel's own suspend, for systems where logind is absent or refuses. Never creates
// the file: only an existing state file is written.
bool WriteSysfsState(const char* state) {
    const int fd = ::open(QFile::encodeName(SysfsStatePath()).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const QByteArray text(state);
    const bool written = ::write(fd, text.constData(), static_cast<size_t>(text.size())) == text.size();
    return ::close(fd) == 0 && written;
}

unsigned SuspendRequest(const char* method, const char* state, int timeoutMs) {
    const unsigned error = CallLogind({method, {true}}, timeoutMs);
    // A time-out is no refusal: logind may still be waiting for the user to authenticate,
    // and suspending behind its back would suspend twice.
    if (error == 0 || error == dbuserror::kTimeout)
        return error;
    return WriteSysfsState(state) ? 0 : error;
}

// logind's answer to CanPowerOff and the like; nothing when logind is not there, an empty
// answer when the question failed otherwise.
std::optional<QString> LogindCan(const char* method, int timeoutMs) {
    CBusConnection system(Bus::System);
    if (!system.IsConnected())
        return std::nullopt;
    const QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kLogindService), QLatin1String(kLogindPath),
                                                             QLatin1String(kLogindInterface), QLatin1String(method));
    const QDBusMessage reply = system.Connection().call(call, QDBus::Block, timeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return reply.arguments().isEmpty() ? QString() : reply.arguments().first().toString();
    if (ErrorCodeForDBusError(reply.errorName()) == dbuserror::kServerUnavailable)
        return std::nullopt;
    return QString();
}

}  // namespace

bool CLinuxPowerSession::MayRequest(PowerKind kind) {
    // Ending one's own session needs no privilege.
    if (kind == PowerKind::LogOff)
        return true;
    const char* question = kind == PowerKind::ShutDown  ? "CanPowerOff"
                           : kind == PowerKind::Restart ? "CanReboot"
                           : kind == PowerKind::StandBy ? "CanSuspend"
                                                        : "CanHibernate";
    const std::optional<QString> answer = LogindCan(question, timeoutMs_);
    // "challenge": allowed once the user authenticates, which the request lets polkit ask.
    if (answer && (*answer == QLatin1String("yes") || *answer == QLatin1String("challenge")))
        return true;
    switch (kind) {
    case PowerKind::StandBy: return SysfsOffers("mem");
    case PowerKind::Hibernate: return SysfsOffers("disk");
    default: {
        // Without logind a session manager may still have its own way to the system;
        // without either the request cannot succeed.
        if (answer)
            return false;
        CBusConnection session(Bus::Session);
        return FindSessionManager(session, timeoutMs_) != nullptr;
    }
    }
}

unsigned CLinuxPowerSession::Request(PowerKind kind, bool force) {
    switch (kind) {
    case PowerKind::StandBy: return SuspendRequest("Suspend", "mem", timeoutMs_);
    case PowerKind::Hibernate: return SuspendRequest("Hibernate", "disk", timeoutMs_);
    case PowerKind::ShutDown:
    case PowerKind::Restart:
    case PowerKind::LogOff: return ExitRequest(kind, force, timeoutMs_);
    }
    return dbuserror::kGeneralFailure;
}

}  // namespace quillmere
