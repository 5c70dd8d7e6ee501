#pragma once

#include <QString>

namespace quillmere {

// The numbers a refused power or session request reports ("Last Error %u" in the log):
// the Windows error codes of the same meaning, so that a log reads alike on every system.
// The README lists the whole mapping.
namespace dbuserror {
inline constexpr unsigned kInvalidFunction = 1;        // ERROR_INVALID_FUNCTION
inline constexpr unsigned kAccessDenied = 5;           // ERROR_ACCESS_DENIED
inline constexpr unsigned kNotEnoughMemory = 8;        // ERROR_NOT_ENOUGH_MEMORY
inline constexpr unsigned kGeneralFailure = 31;        // ERROR_GEN_FAILURE
inline constexpr unsigned kNotSupported = 50;          // ERROR_NOT_SUPPORTED
inline constexpr unsigned kInvalidParameter = 87;      // ERROR_INVALID_PARAMETER
inline constexpr unsigned kShutdownInProgress = 1115;  // ERROR_SHUTDOWN_IN_PROGRESS
inline constexpr unsigned kNoSuchLogonSession = 1312;  // ERROR_NO_SUCH_LOGON_SESSION
inline constexpr unsigned kPrivilegeNotHeld = 1314;    // ERROR_PRIVILEGE_NOT_HELD
inline constexpr unsigned kTimeout = 1460;             // ERROR_TIMEOUT
inline constexpr unsigned kServerUnavailable = 1722;   // RPC_S_SERVER_UNAVAILABLE

// What a request reports when its bus cannot be reached at all.
inline constexpr const char* kNoServer = "org.freedesktop.DBus.Error.NoServer";
}  // namespace dbuserror

// The code for a D-Bus error name; kGeneralFailure for any name the table does not know.
unsigned ErrorCodeForDBusError(const QString& errorName);

// Whether the error says that nobody on the bus holds the name called (or that there is
// no bus at all), as opposed to an answer from the peer or trouble on the way.
bool IsNoPeerError(const QString& errorName);

}  // namespace quillmere
