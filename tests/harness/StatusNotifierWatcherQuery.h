#pragma once

// What a tray host's StatusNotifierWatcher holds, asked as any client on the environment's
// session bus would: the items registered with it, whose process each belongs to, and the
// menu an item gives its host over dbusmenu. Each question goes over a connection of its
// own to the bus's address, so the test's own connections play no part.
//
//   StatusNotifierWatcherQuery watcher(env.SessionBusAddress());
//   const QString item = watcher.ItemOf(copy.Pid());        // "service/path", or empty
//   watcher.MenuLabels(item);                               // {"Show", "-", "Exit"}

#include <sys/types.h>

#include <QDBusMessage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace quillmere::test {

class StatusNotifierWatcherQuery {
public:
    explicit StatusNotifierWatcherQuery(QString busAddress);

    // Sends the call on a fresh connection and waits up to 5 s; the reply or the error.
    QDBusMessage Ask(const QDBusMessage& message) const;
    bool NameOwned(const QString& name) const;
    // A property of org.kde.StatusNotifierWatcher; invalid when no watcher answers.
    QVariant Property(const QString& property) const;
    bool IsHostRegistered() const;
    // RegisteredStatusNotifierItems ("service/path" each).
    QStringList RegisteredItems() const;
    // The registered item whose bus connection belongs to the process; empty when none.
    QString ItemOf(pid_t pid) const;
    // The labels of the item's menu in order, "-" for a separator, as GetLayout gives them.
    QStringList MenuLabels(const QString& item) const;
    // Sends the menu's "clicked" event for its entry with that label, as a host does when
    // the user picks it; false when the menu has no such entry or the item does not answer.
    bool ClickMenuEntry(const QString& item, const QString& label) const;
    // Calls the item's Activate, as a host does on a click of its icon.
    bool Activate(const QString& item) const;

private:
    struct MenuEntry {
        int id;
        QString label;
    };
    QString MenuPath(const QString& item) const;
    std::vector<MenuEntry> MenuEntries(const QString& item) const;

    QString address_;
};

}  // namespace quillmere::test
