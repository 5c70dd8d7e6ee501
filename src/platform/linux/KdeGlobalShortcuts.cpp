#include "platform/linux/KdeGlobalShortcuts.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QMetaObject>
#include <utility>

#include "hotkeys/HotKeyTable.h"
#include "platform/linux/BusConnection.h"
#include "platform/linux/DBusSignalRelay.h"
#include "qt/VirtualKeys.h"
#include "settings/AppTitle.h"

namespace quillmere {
namespace {

constexpr const char* kPath = "/kglobalaccel";
constexpr const char* kInterface = "org.kde.KGlobalAccel";
constexpr const char* kComponentInterface = "org.kde.kglobalaccel.Component";
constexpr const char* kComponentPath = "/component/quillmere";
// setShortcut's flags.
constexpr uint kSetPresent = 2;
constexpr uint kIsDefault = 8;
constexpr int kCallTimeoutMs = 5000;

// The action's unique name in the component (the hot key's stored name) and what KDE's
// settings show for it (its label without the mnemonic).
QString ActionName(int id) {
    const HotKeyEntry* entry = FindHotKey(id);
    return entry ? QString::fromLatin1(entry->entryName) : QStringLiteral("Hot Key %1").arg(id);
}

QString FriendlyName(int id) {
    const HotKeyEntry* entry = FindHotKey(id);
    return entry ? QString::fromStdString(PlainLabel(*entry)) : ActionName(id);
}

// The action's id as the service takes it: component, action, and their names to show.
QStringList ActionId(int id) {
    return {QLatin1String(CKdeGlobalShortcuts::kComponent), ActionName(id), QLatin1String(kAppTitle), FriendlyName(id)};
}

}  // namespace

CKdeGlobalShortcuts::CKdeGlobalShortcuts() { qDBusRegisterMetaType<QList<int>>(); }

CKdeGlobalShortcuts::~CKdeGlobalShortcuts() = default;

int CKdeGlobalShortcuts::QtKeyCode(const HotKeyCombination& combination) {
    const std::optional<QtKey> key = QtKeyFromVirtualKey(combination.virtualKey);
    if (!key)
        return 0;
    int code = key->key;
    if (key->keypad)
        code |= Qt::KeypadModifier;
    if (combination.modifiers & hotkey::kModShift)
        code |= Qt::ShiftModifier;
    if (combination.modifiers & hotkey::kModControl)
        code |= Qt::ControlModifier;
    if (combination.modifiers & hotkey::kModAlt)
        code |= Qt::AltModifier;
    if (combination.modifiers & hotkey::kModWin)
        code |= Qt::MetaModifier;
    return code;
}

void CKdeGlobalShortcuts::SetHandler(std::function<void(int id)> handler) { handler_ = std::move(handler); }

std::optional<QDBusMessage> CKdeGlobalShortcuts::Call(const char* method, const QVariantList& args) {
    if (!bus_ || !bus_->IsConnected()) {
        // A bus of its own again, on which the presses are listened to anew.
        relay_.reset();
        bus_ = std::make_unique<CBusConnection>(CBusConnection::Bus::Session);
    }
    if (!bus_->IsConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                       QLatin1String(kInterface), QLatin1String(method));
    call.setArguments(args);
    std::optional<QDBusMessage> reply = bus_->Call(call, kCallTimeoutMs);
    if (!reply || reply->type() != QDBusMessage::ReplyMessage)
        return std::nullopt;
    return reply;
}

HotKeyResult CKdeGlobalShortcuts::Register(int id, const HotKeyCombination& combination) {
    const int key = QtKeyCode(combination);
    if (key == 0)
        return HotKeyResult::Failed;
    const QStringList actionId = ActionId(id);
    const QVariant keys = QVariant::fromValue(QList<int>{key});
    if (!Call("doRegister", {actionId}))
        return HotKeyResult::Failed;
    Listen();
    // Offered as the default, which KDE's settings can go back to, then set as the keys; an
    // action KDE knows already keeps what the user bound there.
    if (!Call("setShortcut", {actionId, keys, kIsDefault}))
        return HotKeyResult::Failed;
    const std::optional<QDBusMessage> reply = Call("setShortcut", {actionId, keys, kSetPresent});
    if (!reply || reply->arguments().isEmpty())
        return HotKeyResult::Failed;
    // A key another action holds comes back as 0.
    for (const int given : qdbus_cast<QList<int>>(reply->arguments().first())) {
        if (given != 0)
            return HotKeyResult::Registered;
    }
    return HotKeyResult::Taken;
}

void CKdeGlobalShortcuts::Unregister(int id) {
    // The service forgets the action, keys and all: registered again, it takes the keys it
    // is given instead of those it remembers.
    Call("unRegister", {ActionId(id)});
}

void CKdeGlobalShortcuts::Listen() {
    if (relay_)
        return;
    relay_ = std::make_unique<CDBusSignalRelay>([this](const QDBusMessage& message) { OnPressed(message); });
    bus_->Connection().connect(QLatin1String(kService), QLatin1String(kComponentPath),
                               QLatin1String(kComponentInterface), QStringLiteral("globalShortcutPressed"),
                               relay_.get(), SLOT(Receive(QDBusMessage)));
}

void CKdeGlobalShortcuts::OnPressed(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    if (args.size() < 2 || args.at(0).toString() != QLatin1String(kComponent))
        return;
    const QString action = args.at(1).toString();
    for (const HotKeyEntry& entry : HotKeyTable()) {
        if (ActionName(entry.id) != action)
            continue;
        // From the event loop, as a posted message would: the action's countdown does not
        // run inside the bus's delivery.
        const int id = entry.id;
        QMetaObject::invokeMethod(
            relay_.get(),
            [this, id] {
                if (handler_)
                    handler_(id);
            },
            Qt::QueuedConnection);
        return;
    }
}

}  // namespace quillmere
