/*
 * Puts one request at a time to a named service on the session bus, over a CBusConnection that
 * lives as long as the method. Call sorts what comes back: a reply yields its arguments, an error
 * yields a refused outcome and two flags that say whether the peer or the request was missing.
 */
#include "platform/linux/SessionService.h"

#include <optional>

#include <QDBusMessage>

#include "platform/linux/BusConnection.h"
#include "platform/linux/DBusErrorCodes.h"
#include "qt/LocalText.h"

namespace quillmere {
namespace {

// Whole names are compared, so an error outside these four, such as AccessDenied, stays a plain
// refusal.
bool LacksRequest(const QString& error) {
    return error == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod") ||
           error == QLatin1String("org.freedesktop.DBus.Error.UnknownObject") ||
           error == QLatin1String("org.freedesktop.DBus.Error.UnknownInterface") ||
           error == QLatin1String("org.freedesktop.DBus.Error.NotSupported");
}

}  // namespace

bool CSessionService::Present() const {
    CBusConnection bus(CBusConnection::Bus::Session);
    const std::optional<bool> owned = bus.HasOwner(name_, kTimeoutMs);
    return !owned || *owned;
}

CSessionService::Reply CSessionService::Call(const QString& path, const QString& interface, const QString& method,
                                             const QVariantList& args) const {
    Reply result;
    CBusConnection bus(CBusConnection::Bus::Session);
    if (!bus.IsConnected()) {
        // The missing bus gets its code by the same mapping as an error that came from the bus.
        result.outcome = RequestOutcome::Refused(ErrorCodeForDBusError(QLatin1String(dbuserror::kNoServer)),
                                                 "There is no session bus.");
        result.noPeer = true;
        return result;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(name_, path, interface, method);
    call.setArguments(args);
    const std::optional<QDBusMessage> reply = bus.Call(call, kTimeoutMs);
    if (!reply)
        return result;
    if (reply->type() == QDBusMessage::ReplyMessage) {
        result.arguments = reply->arguments();
        return result;
    }
    const QString error = reply->errorName();
    result.outcome = RequestOutcome::Refused(ErrorCodeForDBusError(error), ToLocal(reply->errorMessage()));
    // The flags are set beside the refusal, not instead of it, so a caller with another way to try
    // must test them before the outcome.
    result.noPeer = IsNoPeerError(error);
    result.lacksRequest = LacksRequest(error);
    return result;
}

}  // namespace quillmere
