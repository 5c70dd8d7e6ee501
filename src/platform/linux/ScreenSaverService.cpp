/*
 * Puts SetActive and GetActive to one screen saver service through CSessionService::Call and sorts
 * each reply into done, refused or no usable answer.
 */
#include "platform/linux/ScreenSaverService.h"

#include "platform/linux/DBusErrorCodes.h"

namespace quillmere {

std::optional<RequestOutcome> CScreenSaverService::SetActive(bool active) const {
    const CSessionService::Reply reply = service_.Call(path_, interface_, QStringLiteral("SetActive"), {active});
    // Tested before the outcome, because Call marks both cases as refused as well.
    if (reply.noPeer || reply.lacksRequest)
        return std::nullopt;
    if (!reply.outcome.Taken())
        return reply.outcome;
    // Only a boolean false is turned into a refusal: an empty reply, or an argument of another
    // type, counts as done.
    if (!reply.arguments.isEmpty() && reply.arguments.first().userType() == QMetaType::Bool &&
        !reply.arguments.first().toBool())
        return RequestOutcome::Refused(dbuserror::kNotSupported,
                                       std::string("The session's screen saver (") + service_.Name().toStdString() +
                                           ") would not " + (active ? "start." : "stop; it ends when you unlock it."));
    return RequestOutcome{};
}

std::optional<bool> CScreenSaverService::Active() const {
    const CSessionService::Reply reply = service_.Call(path_, interface_, QStringLiteral("GetActive"));
    // The type is checked first, since toBool would also convert a number or a string.
    if (!reply.outcome.Taken() || reply.arguments.isEmpty() || reply.arguments.first().userType() != QMetaType::Bool)
        return std::nullopt;
    return reply.arguments.first().toBool();
}

}  // namespace quillmere
