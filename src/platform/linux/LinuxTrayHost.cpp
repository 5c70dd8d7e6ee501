/*
 * Tells whether the desktop can show a tray icon and reports when that may have changed. The first
 * query settles which of two routes is used: a StatusNotifier watcher on the session bus, or the
 * owner of the X11 tray selection. Availability is then asked afresh along that route at each
 * call. Watch() listens on the same route, through a D-Bus service watcher or a native event
 * filter, and both end in Changed(), which only runs the handler; the handler has to query the new
 * state itself.
 */
#include "platform/linux/LinuxTrayHost.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <cstdlib>
#include <string>

namespace quillmere {
namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
// A watcher that hangs must not hold up the start for long.
constexpr int kAskTimeoutMs = 2000;

bool WatcherRegistered() {
    // The interface is null without a session bus, and a failed query yields false, so both count
    // as no watcher.
    const QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(kWatcherService).value();
}

}  // namespace

// Sees the tray selection change hands in Qt's X events: a new owner announces itself
// with a MANAGER message to the root window (Qt listens on the root for it), and an owner
// that ends destroys its window. The handler runs from the event loop afterwards.
class CLinuxTrayHost::EventFilter : public QObject, public QAbstractNativeEventFilter {
public:
    explicit EventFilter(CLinuxTrayHost& owner) : owner_(owner) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        bool changed = false;
        // The top bit marks events sent by another client, as MANAGER messages are: 161 & 0x7f
        // gives 33, XCB_CLIENT_MESSAGE. Without the mask they would match no case.
        switch (event->response_type & 0x7f) {
        case XCB_CLIENT_MESSAGE: {
            const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
            // data32[1] carries the selection that got a new owner, so managers of other
            // selections or of other screens' trays are ignored.
            changed = client->format == 32 && client->type == owner_.display_.Atom("MANAGER") &&
                      client->data.data32[1] == owner_.display_.Atom(SelectionName(owner_.display_).c_str());
            break;
        }
        case XCB_DESTROY_NOTIFY:
            changed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == owner_.watchedTray_;
            break;
        default: break;
        }
        // The filter is the context object, so a call still queued when the filter is destroyed is
        // dropped and never reaches a dead owner_.
        if (changed)
            QMetaObject::invokeMethod(
                this, [this] { owner_.Changed(); }, Qt::QueuedConnection);
        // False lets Qt go on to process the event, which it needs for its own tray handling.
        return false;
    }

    static std::string SelectionName(const CX11Display& display) {
        // Each X screen has its own tray selection: screen 0 gives _NET_SYSTEM_TRAY_S0.
        return "_NET_SYSTEM_TRAY_S" + std::to_string(display.Screen());
    }

private:
    CLinuxTrayHost& owner_;
};

CLinuxTrayHost::CLinuxTrayHost() = default;

CLinuxTrayHost::~CLinuxTrayHost() {
    if (filter_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(filter_.get());
}

bool CLinuxTrayHost::UsesStatusNotifierHost() const {
    // Asked once and kept, so that IsAvailable() and Watch() stay on one route and the blocking
    // call is not repeated.
    if (!statusNotifier_) {
        bool hosted = false;
        if (WatcherRegistered()) {
            QDBusMessage ask = QDBusMessage::createMethodCall(kWatcherService, kWatcherPath,
                                                              QStringLiteral("org.freedesktop.DBus.Properties"),
                                                              QStringLiteral("Get"));
            ask << kWatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
            const QDBusMessage reply = QDBusConnection::sessionBus().call(ask, QDBus::Block, kAskTimeoutMs);
            // Properties.Get wraps its result in a variant, hence the double unwrapping. An error
            // or a timeout counts as no host.
            hosted = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
                     reply.arguments().first().value<QDBusVariant>().variant().toBool();
        }
        statusNotifier_ = hosted;
    }
    return *statusNotifier_;
}

xcb_window_t CLinuxTrayHost::TrayWindow() const {
    xcb_connection_t* connection = display_.Connection();
    const xcb_atom_t selection = display_.Atom(EventFilter::SelectionName(display_).c_str());
    if (!connection || selection == XCB_ATOM_NONE)
        return XCB_WINDOW_NONE;
    xcb_generic_error_t* error = nullptr;
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), &error);
    std::free(error);
    const xcb_window_t owner = reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
    std::free(reply);
    // The destroy event arrives only for windows whose structure events are selected, so each new
    // owner needs this once. After a tray is replaced, that happens at the next TrayWindow() call,
    // such as an IsAvailable() from the handler.
    if (watching_ && owner != XCB_WINDOW_NONE && owner != watchedTray_) {
        // Qt watches the same window for the same event: the mask stays what it was.
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, owner, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
    }
    if (watching_)
        watchedTray_ = owner;
    return owner;
}

bool CLinuxTrayHost::IsAvailable() const {
    if (UsesStatusNotifierHost())
        return WatcherRegistered();
    return TrayWindow() != XCB_WINDOW_NONE;
}

void CLinuxTrayHost::Watch(std::function<void()> changed) {
    changed_ = std::move(changed);
    // A later call only swaps the handler, and an empty one silences it. An empty handler on the
    // first call starts no watching.
    if (watching_ || !changed_)
        return;
    // Must be set before TrayWindow() below, which selects events and records the owner only while
    // watching.
    watching_ = true;
    if (UsesStatusNotifierHost()) {
        watcher_ = new QDBusServiceWatcher(kWatcherService, QDBusConnection::sessionBus(),
                                           QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] { Changed(); });
    } else if (display_.Connection() && QCoreApplication::instance()) {
        filter_ = std::make_unique<EventFilter>(*this);
        QCoreApplication::instance()->installNativeEventFilter(filter_.get());
        // Known before the first event asks for them.
        display_.Atom("MANAGER");
        // Called for its side effect: it records the present tray window so that its destruction
        // is recognised.
        TrayWindow();
    }
}

void CLinuxTrayHost::Changed() {
    if (changed_)
        changed_();
}

}  // namespace quillmere
