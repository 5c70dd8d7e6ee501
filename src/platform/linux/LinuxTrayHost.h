#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

#include "platform/linux/X11Display.h"
#include "system/ITrayHost.h"

class QDBusServiceWatcher;

namespace quillmere {

// The tray that Qt puts the icon in. Qt takes the StatusNotifierItem tray over the
// session bus when, at its first icon, org.kde.StatusNotifierWatcher is there with a host
// registered (the panels of KDE Plasma and Xfce), and keeps that choice for the process;
// otherwise the XEmbed tray, the window that owns the X screen's tray selection
// (_NET_SYSTEM_TRAY_Sn). Availability follows the chosen one: the watcher on the bus, or
// an owner of the selection, watched through the MANAGER message a new owner sends and
// the end of the old owner's window.
class CLinuxTrayHost : public QObject, public ITrayHost {
    Q_OBJECT
public:
    CLinuxTrayHost();
    ~CLinuxTrayHost() override;

    bool IsAvailable() const override;
    bool ActivatesOnce() const override { return UsesStatusNotifierHost(); }
    void Watch(std::function<void()> changed) override;

private:
    class EventFilter;

    // Settled at the first question, as Qt settles its own choice with its first icon.
    bool UsesStatusNotifierHost() const;
    // The tray selection's owner now, or none; watched for its end.
    xcb_window_t TrayWindow() const;
    void Changed();

    mutable CX11Display display_;
    mutable std::optional<bool> statusNotifier_;
    mutable xcb_window_t watchedTray_ = XCB_WINDOW_NONE;
    std::function<void()> changed_;
    bool watching_ = false;
    QDBusServiceWatcher* watcher_ = nullptr;
    std::unique_ptr<EventFilter> filter_;
};

}  // namespace quillmere
