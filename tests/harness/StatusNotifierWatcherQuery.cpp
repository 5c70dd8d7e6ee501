/*
 * Looks at tray icons from outside, over the bus: which items are registered, which process owns
 * one, what its menu holds, and what happens on a click. Each question goes through Ask, and an
 * error reply ends as false or an empty value instead of an exception. An item is a string made of
 * a bus name and an object path, which two helpers split for addressing. The menu methods build on
 * one another, from the menu's path to its entries to the id that a click needs.
 */
#include "harness/StatusNotifierWatcherQuery.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <utility>

namespace quillmere::test {
namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kDbusMenu = QStringLiteral("com.canonical.dbusmenu");

QDBusMessage BusCall(const QString& method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                          QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), method);
}

// An error reply carries its text as an argument, so the type is checked too. Callers may use
// first() once this holds.
bool Answered(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
}

// An item ":1.42/StatusNotifierItem" gives the service ":1.42" and the path "/StatusNotifierItem".
// Later slashes stay in the path, and an item without a slash gets the path "/".
QString Service(const QString& item) { return item.section(QLatin1Char('/'), 0, 0); }
QString ObjectPath(const QString& item) { return QLatin1Char('/') + item.section(QLatin1Char('/'), 1); }

}  // namespace

StatusNotifierWatcherQuery::StatusNotifierWatcherQuery(QString busAddress) : address_(std::move(busAddress)) {}

QDBusMessage StatusNotifierWatcherQuery::Ask(const QDBusMessage& message) const {
    static int serial = 0;
    // Qt hands back an existing connection when a name is used again, so a new number each time
    // makes a new connection.
    const QString name = QStringLiteral("quillmere-watcher-query-%1").arg(++serial);
    QDBusMessage reply;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(address_, name);
        // Blocks for up to five seconds without processing events, so an object served by the
        // calling thread could not answer meanwhile.
        reply = bus.call(message, QDBus::Block, 5000);
    }
    QDBusConnection::disconnectFromBus(name);
    return reply;
}

bool StatusNotifierWatcherQuery::NameOwned(const QString& name) const {
    QDBusMessage ask = BusCall(QStringLiteral("NameHasOwner"));
    ask << name;
    const QDBusMessage reply = Ask(ask);
    return Answered(reply) && reply.arguments().first().toBool();
}

QVariant StatusNotifierWatcherQuery::Property(const QString& property) const {
    QDBusMessage get =
        QDBusMessage::createMethodCall(kWatcher, QStringLiteral("/StatusNotifierWatcher"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kWatcher << property;
    const QDBusMessage reply = Ask(get);
    // Get wraps the value in a variant, which is unwrapped here. A failed call gives an invalid
    // QVariant, which the callers turn into false or an empty list, so a missing watcher looks
    // like one with nothing registered.
    return Answered(reply) ? reply.arguments().first().value<QDBusVariant>().variant() : QVariant();
}

bool StatusNotifierWatcherQuery::IsHostRegistered() const {
    return Property(QStringLiteral("IsStatusNotifierHostRegistered")).toBool();
}

QStringList StatusNotifierWatcherQuery::RegisteredItems() const {
    return Property(QStringLiteral("RegisteredStatusNotifierItems")).toStringList();
}

QString StatusNotifierWatcherQuery::ItemOf(pid_t pid) const {
    for (const QString& item : RegisteredItems()) {
        // The item string does not tell the process, so the bus is asked who owns the connection.
        // An item that has gone since the list was read gets an error reply and is passed over.
        QDBusMessage ask = BusCall(QStringLiteral("GetConnectionUnixProcessID"));
        ask << Service(item);
        const QDBusMessage reply = Ask(ask);
        if (Answered(reply) && reply.arguments().first().toUInt() == static_cast<uint>(pid))
            return item;
    }
    return QString();
}

QString StatusNotifierWatcherQuery::MenuPath(const QString& item) const {
    QDBusMessage get = QDBusMessage::createMethodCall(Service(item), ObjectPath(item),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("Menu");
    const QDBusMessage reply = Ask(get);
    if (!Answered(reply))
        return QString();
    return qvariant_cast<QDBusObjectPath>(reply.arguments().first().value<QDBusVariant>().variant()).path();
}

std::vector<StatusNotifierWatcherQuery::MenuEntry> StatusNotifierWatcherQuery::MenuEntries(
    const QString& item) const {
    std::vector<MenuEntry> entries;
    const QString path = MenuPath(item);
    if (path.isEmpty())
        return entries;
    QDBusMessage call = QDBusMessage::createMethodCall(Service(item), path, kDbusMenu, QStringLiteral("GetLayout"));
    // Parent 0 is the root, depth -1 asks for all levels, and the empty list asks for every
    // property. The reply holds a revision number first and the layout second, hence the two
    // arguments required below.
    call << 0 << -1 << QStringList();
    const QDBusMessage reply = Ask(call);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2)
        return entries;

    // (ia{sv}av): the root, whose children are variants holding the same structure.
    const QDBusArgument root = reply.arguments().at(1).value<QDBusArgument>();
    int rootId = 0;
    QVariantMap rootProperties;
    root.beginStructure();
    root >> rootId >> rootProperties;
    root.beginArray();
    while (!root.atEnd()) {
        QDBusVariant child;
        root >> child;
        const QDBusArgument entry = child.variant().value<QDBusArgument>();
        int id = 0;
        QVariantMap properties;
        entry.beginStructure();
        entry >> id >> properties;
        // The entry's own children are left unread, so only the top level of the menu is returned.
        entry.endStructure();
        const bool separator = properties.value(QStringLiteral("type")).toString() == QLatin1String("separator");
        // Separators are shown as "-" so that they keep their place in the list and can be checked
        // by a test.
        entries.push_back({id, separator ? QStringLiteral("-") : properties.value(QStringLiteral("label")).toString()});
    }
    root.endArray();
    root.endStructure();
    return entries;
}

QStringList StatusNotifierWatcherQuery::MenuLabels(const QString& item) const {
    QStringList labels;
    for (const MenuEntry& entry : MenuEntries(item))
        labels << entry.label;
    return labels;
}

bool StatusNotifierWatcherQuery::ClickMenuEntry(const QString& item, const QString& label) const {
    // The menu is read anew for the click, so the id comes from the layout as it is now. If
    // several entries share the label, the first one is clicked.
    for (const MenuEntry& entry : MenuEntries(item)) {
        if (entry.label != label)
            continue;
        QDBusMessage event = QDBusMessage::createMethodCall(Service(item), MenuPath(item), kDbusMenu,
                                                           QStringLiteral("Event"));
        event << entry.id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0)) << 0u;
        // True means that the menu's owner replied, not that the action behind the entry has
        // finished.
        return Ask(event).type() == QDBusMessage::ReplyMessage;
    }
    return false;
}

bool StatusNotifierWatcherQuery::Activate(const QString& item) const {
    QDBusMessage call = QDBusMessage::createMethodCall(Service(item), ObjectPath(item),
                                                       QStringLiteral("org.kde.StatusNotifierItem"),
                                                       QStringLiteral("Activate"));
    // The two zeros are the screen position of the click, which the method requires.
    call << 0 << 0;
    return Ask(call).type() == QDBusMessage::ReplyMessage;
}

}  // namespace quillmere::test
