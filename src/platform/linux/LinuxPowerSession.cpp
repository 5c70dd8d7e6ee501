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
#include "qt/LocalText.h"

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
    // LXQt declares its requests no-reply and may end its process while answering one:
    // the bus's NoReply then means the request was taken, not refused.
    bool mayLeaveWithoutAnswer;
    DBusRequest shutDown;
    DBusRequest restart;
    DBusRequest logOff;
    DBusRequest forcedLogOff;
};

// The desktops whose session manager takes the normal requests, so that programs can
// save their work first. The first whose name is owned on the session bus is used.
const std::vector<SessionManager>& SessionManagers() {
    static const std::vector<SessionManager> table = {
        {"org.kde.Shutdown",
         "/Shutdown",
         "org.kde.Shutdown",
         false,
         {"logoutAndShutdown", {}},
         {"logoutAndReboot", {}},
         {"logout", {}},
         {nullptr, {}}},
        // Shutdown/Restart(allow_save), Logout(show_dialog, allow_save).
        {"org.xfce.SessionManager",
         "/org/xfce/SessionManager",
         "org.xfce.Session.Manager",
         false,
         {"Shutdown", {true}},
         {"Restart", {true}},
         {"Logout", {false, true}},
         {"Logout", {false, false}}},
        {"org.lxqt.session",
         "/LXQtSession",
         "org.lxqt.session",
         true,
         {"powerOff", {}},
         {"reboot", {}},
         {"logout", {}},
         {nullptr, {}}},
        // Logout(mode): 1 without the confirmation dialog, 2 without asking programs either.
        {"org.gnome.SessionManager",
         "/org/gnome/SessionManager",
         "org.gnome.SessionManager",
         false,
         {"Shutdown", {}},
         {"Reboot", {}},
         {"Logout", {1u}},
         {"Logout", {2u}}},
    };
    return table;
}

// The outcome of one step of a request.
struct Outcome {
    unsigned code;    // 0 taken, an error code, or IPowerSession::kUnanswered
    bool noPeer;      // nobody on the bus holds the name (or there is no bus)
    QString message;  // the error's own text, for a refusal
};

const Outcome kProgramEnding{IPowerSession::kUnanswered, false, {}};

struct SessionManagerSearch {
    const SessionManager* manager;  // nullptr: none is on the session bus
    bool programEnding;             // the search was cut short: take no further step
};

SessionManagerSearch FindSessionManager(CBusConnection& session, int timeoutMs) {
    for (const SessionManager& manager : SessionManagers()) {
        const std::optional<bool> owned = session.HasOwner(QLatin1String(manager.service), timeoutMs);
        if (!owned)
            return {nullptr, true};
        if (*owned)
            return {&manager, false};
    }
    return {nullptr, false};
}

const DBusRequest& SessionManagerRequest(const SessionManager& manager, PowerKind kind, bool force) {
    static const DBusRequest none{nullptr, {}};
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

Outcome Call(CBusConnection& bus, const char* service, const char* path, const char* interface,
             const DBusRequest& request, int timeoutMs, bool mayLeaveWithoutAnswer = false) {
    if (!bus.IsConnected())
        return {ErrorCodeForDBusError(QLatin1String(dbuserror::kNoServer)), true,
                QStringLiteral("The bus cannot be reached")};
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(service), QLatin1String(path),
                                                       QLatin1String(interface), QLatin1String(request.method));
    call.setArguments(request.args);
    // logind may ask polkit to authenticate the user (the methods' "interactive" true).
    call.setInteractiveAuthorizationAllowed(true);
    const std::optional<QDBusMessage> reply = bus.Call(call, timeoutMs);
    if (!reply)
        return kProgramEnding;
    if (reply->type() == QDBusMessage::ReplyMessage)
        return {0, false, {}};
    const QString error = reply->errorName();
    // Our own time-out is Timeout; NoReply comes from the bus when the peer left unanswered.
    if (mayLeaveWithoutAnswer && error == QLatin1String("org.freedesktop.DBus.Error.NoReply"))
        return {0, false, {}};
    return {ErrorCodeForDBusError(error), IsNoPeerError(error), reply->errorMessage()};
}

Outcome CallLogind(const DBusRequest& request, int timeoutMs) {
    CBusConnection system(Bus::System);
    return Call(system, kLogindService, kLogindPath, kLogindInterface, request, timeoutMs);
}

Outcome ExitRequest(PowerKind kind, bool force, int timeoutMs) {
    {
        CBusConnection session(Bus::Session);
        const SessionManagerSearch found = FindSessionManager(session, timeoutMs);
        if (found.programEnding)
            return kProgramEnding;
        if (found.manager) {
            const DBusRequest& request = SessionManagerRequest(*found.manager, kind, force);
            if (request.method)
                return Call(session, found.manager->service, found.manager->path, found.manager->interface, request,
                            timeoutMs, found.manager->mayLeaveWithoutAnswer);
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

// The kernel's own suspend, for systems without logind. Never creates the file: only an
// existing state file is written.
bool WriteSysfsState(const char* state) {
    const int fd = ::open(QFile::encodeName(SysfsStatePath()).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const QByteArray text(state);
    const bool written = ::write(fd, text.constData(), static_cast<size_t>(text.size())) == text.size();
    return ::close(fd) == 0 && written;
}

Outcome SuspendRequest(const char* method, const char* state, int timeoutMs) {
    const Outcome outcome = CallLogind({method, {true}}, timeoutMs);
    // Only where logind is not there at all does the kernel file stand in. Any answer of
    // logind's (a refusal by policy, an inhibitor, a suspend already under way) is kept:
    // writing the file would override it. Nor after a time-out: logind may still be
    // waiting for the user to authenticate, and would suspend a second time.
    if (!outcome.noPeer)
        return outcome;
    if (WriteSysfsState(state))
        return {0, false, {}};
    return {
        outcome.code, true,
        outcome.message + QStringLiteral("; the kernel's ") + SysfsStatePath() + QStringLiteral(" is not writable")};
}

// logind's answer to CanPowerOff and the like.
struct CanAnswer {
    enum class Kind { Answer, NoLogind, ProgramEnding } kind;
    QString text;  // for an Answer; empty when the question failed otherwise
};

CanAnswer LogindCan(const char* method, int timeoutMs) {
    CBusConnection system(Bus::System);
    if (!system.IsConnected())
        return {CanAnswer::Kind::NoLogind, {}};
    const QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kLogindService), QLatin1String(kLogindPath),
                                                             QLatin1String(kLogindInterface), QLatin1String(method));
    const std::optional<QDBusMessage> reply = system.Call(call, timeoutMs);
    if (!reply)
        return {CanAnswer::Kind::ProgramEnding, {}};
    if (reply->type() == QDBusMessage::ReplyMessage)
        return {CanAnswer::Kind::Answer,
                reply->arguments().isEmpty() ? QString() : reply->arguments().first().toString()};
    if (IsNoPeerError(reply->errorName()))
        return {CanAnswer::Kind::NoLogind, {}};
    return {CanAnswer::Kind::Answer, {}};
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
    const CanAnswer answer = LogindCan(question, timeoutMs_);
    // No message while the program ends; the request itself takes no step then either.
    if (answer.kind == CanAnswer::Kind::ProgramEnding)
        return true;
    if (answer.kind == CanAnswer::Kind::Answer)
        // "challenge": allowed once the user authenticates, which the request lets polkit ask.
        return answer.text == QLatin1String("yes") || answer.text == QLatin1String("challenge");
    // Without logind: the kernel's state file for the suspends, a session manager's own
    // way to the system for the exits; without either the request cannot succeed.
    switch (kind) {
    case PowerKind::StandBy: return SysfsOffers("mem");
    case PowerKind::Hibernate: return SysfsOffers("disk");
    default: {
        CBusConnection session(Bus::Session);
        const SessionManagerSearch found = FindSessionManager(session, timeoutMs_);
        return found.programEnding || found.manager != nullptr;
    }
    }
}

unsigned CLinuxPowerSession::Request(PowerKind kind, bool force) {
    Outcome outcome{dbuserror::kGeneralFailure, false, {}};
    switch (kind) {
    case PowerKind::StandBy: outcome = SuspendRequest("Suspend", "mem", timeoutMs_); break;
    case PowerKind::Hibernate: outcome = SuspendRequest("Hibernate", "disk", timeoutMs_); break;
    case PowerKind::ShutDown:
    case PowerKind::Restart:
    case PowerKind::LogOff: outcome = ExitRequest(kind, force, timeoutMs_); break;
    }
    refusalMessage_ = ToLocal(outcome.message);
    return outcome.code;
}

}  // namespace quillmere
