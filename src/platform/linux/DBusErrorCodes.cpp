#include "platform/linux/DBusErrorCodes.h"

#include <iterator>

namespace quillmere {
namespace {

struct ErrorRow {
    const char* name;  // a full error name, or a prefix ending in '.'
    unsigned code;
};

// The first row that matches wins, so the exact names come before the prefixes.
constexpr ErrorRow kErrorTable[] = {
    // polkit or the peer said no.
    {"org.freedesktop.DBus.Error.AccessDenied", dbuserror::kAccessDenied},
    {"org.freedesktop.DBus.Error.AuthFailed", dbuserror::kAccessDenied},
    // Allowed only after authenticating, which could not happen.
    {"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired", dbuserror::kPrivilegeNotHeld},
    {"org.freedesktop.PolicyKit1.Error.NotAuthorized", dbuserror::kPrivilegeNotHeld},
    // logind's own refusals.
    {"org.freedesktop.login1.OperationInProgress", dbuserror::kShutdownInProgress},
    {"org.freedesktop.login1.SleepVerbNotSupported", dbuserror::kNotSupported},
    {"org.freedesktop.login1.NoSuchSession", dbuserror::kNoSuchLogonSession},
    {"org.freedesktop.login1.NoSessionForPID", dbuserror::kNoSuchLogonSession},
    {"org.freedesktop.login1.", dbuserror::kAccessDenied},
    // Nobody answered in time.
    {"org.freedesktop.DBus.Error.NoReply", dbuserror::kTimeout},
    {"org.freedesktop.DBus.Error.Timeout", dbuserror::kTimeout},
    {"org.freedesktop.DBus.Error.TimedOut", dbuserror::kTimeout},
    // Nobody there to ask.
    {"org.freedesktop.DBus.Error.ServiceUnknown", dbuserror::kServerUnavailable},
    {"org.freedesktop.DBus.Error.NameHasNoOwner", dbuserror::kServerUnavailable},
    {"org.freedesktop.DBus.Error.NoServer", dbuserror::kServerUnavailable},
    {"org.freedesktop.DBus.Error.Disconnected", dbuserror::kServerUnavailable},
    {"org.freedesktop.DBus.Error.Spawn.", dbuserror::kServerUnavailable},
    // The peer does not offer the request.
    {"org.freedesktop.DBus.Error.UnknownMethod", dbuserror::kInvalidFunction},
    {"org.freedesktop.DBus.Error.UnknownObject", dbuserror::kInvalidFunction},
    {"org.freedesktop.DBus.Error.UnknownInterface", dbuserror::kInvalidFunction},
    {"org.freedesktop.DBus.Error.NotSupported", dbuserror::kNotSupported},
    {"org.freedesktop.DBus.Error.InvalidArgs", dbuserror::kInvalidParameter},
    {"org.freedesktop.DBus.Error.InvalidSignature", dbuserror::kInvalidParameter},
    {"org.freedesktop.DBus.Error.NoMemory", dbuserror::kNotEnoughMemory},
};

}  // namespace

unsigned ErrorCodeForDBusError(const QString& errorName) {
    for (const ErrorRow& row : kErrorTable) {
        const QLatin1String name(row.name);
        const bool matches = name.endsWith(QLatin1Char('.')) ? errorName.startsWith(name) : errorName == name;
        if (matches)
            return row.code;
    }
    return dbuserror::kGeneralFailure;
}

bool IsNoPeerError(const QString& errorName) {
    return errorName == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
           errorName == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
           errorName == QLatin1String(dbuserror::kNoServer);
}

}  // namespace quillmere
