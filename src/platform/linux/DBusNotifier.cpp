#include "platform/linux/DBusNotifier.h"

#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

#include "platform/linux/BusConnection.h"
#include "qt/LocalText.h"

namespace quillmere {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// The urgency hint's values.
constexpr uchar kUrgencyNormal = 1;
constexpr uchar kUrgencyCritical = 2;

QDBusMessage Method(const char* name) {
    return QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath), QLatin1String(kInterface),
                                          QLatin1String(name));
}

}  // namespace

bool CDBusNotifier::Notify(const Notification& notification) {
    CBusConnection bus(CBusConnection::Bus::Session);
    if (!bus.IsConnected())
        return false;
    if (!bodyMarkup_) {
        const std::optional<QDBusMessage> reply = bus.Call(Method("GetCapabilities"), kBusTimeoutMs);
        if (!reply)
            return true;  // the program is ending: no box either
        if (reply->type() != QDBusMessage::ReplyMessage)
            return false;
        bodyMarkup_ = !reply->arguments().isEmpty() &&
                      reply->arguments().first().toStringList().contains(QStringLiteral("body-markup"));
    }
    // A server that reads markup would take a text's "<" or "&" (a process name, say) for
    // some: they are written as entities there.
    QString body = FromLocal(notification.body);
    if (*bodyMarkup_)
        body = body.toHtmlEscaped();
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"),
                 QVariant::fromValue(notification.urgency == Notification::Urgency::Critical ? kUrgencyCritical
                                                                                             : kUrgencyNormal));
    hints.insert(QStringLiteral("desktop-entry"), QLatin1String(kDesktopEntry));
    QDBusMessage call = Method("Notify");
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the
    // server's own).
    call << FromLocal(notification.title) << 0u << QLatin1String(kDesktopEntry) << FromLocal(notification.title) << body
         << QStringList() << hints << -1;
    const std::optional<QDBusMessage> reply = bus.Call(call, kBusTimeoutMs);
    if (!reply)
        return true;
    if (reply->type() == QDBusMessage::ReplyMessage)
        return true;
    // The server went: ask again next time whether the new one reads markup.
    bodyMarkup_.reset();
    return false;
}

}  // namespace quillmere
