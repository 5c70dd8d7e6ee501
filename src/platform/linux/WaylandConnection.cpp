/*
 * Opens a private libwayland connection, collects the globals the compositor announces into
 * globals_, and answers version queries and bindings from that list. The constructor fills the
 * list with one round trip, so a connected object is ready for Offered, Bind and BindAll at once.
 * Events reach their listeners only while Roundtrip or DispatchUntil runs, on the calling thread
 * and against a deadline. Proxies bound here must be destroyed by their holder before Disconnect.
 */
#include "platform/linux/WaylandConnection.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <wayland-client.h>

#include <QByteArray>

namespace quillmere {
namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll takes a negative timeout as "wait for ever"; with 0 a passed deadline
// still gets one immediate look at the socket.
int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

void OnSyncDone(void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }

const wl_callback_listener kSyncListener = {OnSyncDone};

}  // namespace

CWaylandConnection::CWaylandConnection() {
    // With no name given, libwayland would try a default socket (or take WAYLAND_SOCKET,
    // which is Qt's): only the compositor the session names is ours to ask.
    const QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        return;
    display_ = wl_display_connect(name.constData());
    if (!display_)
        return;
    static const wl_registry_listener listener = {&CWaylandConnection::OnGlobal, &CWaylandConnection::OnGlobalRemove};
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &listener, this);
    // The compositor handles requests in order, so once the sync is answered the globals it
    // announced for the registry are already in globals_.
    if (!Roundtrip())
        Disconnect();
}

CWaylandConnection::~CWaylandConnection() { Disconnect(); }

void CWaylandConnection::OnGlobal(void* data, wl_registry*, std::uint32_t name, const char* interface,
                                  std::uint32_t version) {
    static_cast<CWaylandConnection*>(data)->globals_.push_back({name, interface, version});
}

void CWaylandConnection::OnGlobalRemove(void* data, wl_registry*, std::uint32_t name) {
    auto& globals = static_cast<CWaylandConnection*>(data)->globals_;
    globals.erase(std::remove_if(globals.begin(), globals.end(), [name](const Global& g) { return g.name == name; }),
                  globals.end());
}

// libwayland keeps a fatal error on the display, so a connection that has broken once stays
// unconnected here.
bool CWaylandConnection::Connected() const { return display_ && wl_display_get_error(display_) == 0; }

std::uint32_t CWaylandConnection::Offered(const char* interface) const {
    for (const Global& global : globals_) {
        if (global.interface == interface)
            return global.version;
    }
    return 0;
}

void* CWaylandConnection::Bind(const wl_interface& interface, std::uint32_t version) {
    for (const Global& global : globals_) {
        // Binding above the offered version is a protocol error that ends the connection: with 4
        // asked for and 3 offered, 3 is bound.
        if (global.interface == interface.name)
            return wl_registry_bind(registry_, global.name, &interface, std::min(version, global.version));
    }
    return nullptr;
}

std::vector<void*> CWaylandConnection::BindAll(const wl_interface& interface, std::uint32_t version) {
    std::vector<void*> bound;
    if (!Connected())
        return bound;
    for (const Global& global : globals_) {
        if (global.interface == interface.name)
            bound.push_back(wl_registry_bind(registry_, global.name, &interface, std::min(version, global.version)));
    }
    return bound;
}

bool CWaylandConnection::Roundtrip(int timeoutMs) {
    if (!Connected())
        return false;
    // The listener writes to this local through its address, so the callback has to be destroyed
    // before the function returns.
    bool answered = false;
    wl_callback* callback = wl_display_sync(display_);
    wl_callback_add_listener(callback, &kSyncListener, &answered);
    const bool ok = DispatchUntil([&answered] { return answered; }, timeoutMs);
    // A late answer to a destroyed callback is dropped by libwayland.
    wl_callback_destroy(callback);
    return ok;
}

bool CWaylandConnection::DispatchUntil(const std::function<bool()>& done, int timeoutMs) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Events already queued are handled before done() is asked, so a condition they fulfil
        // needs no wait.
        if (!Connected() || wl_display_dispatch_pending(display_) < 0)
            return false;
        if (done())
            return true;
        // The usual reading of a Wayland client, with a time limit on each wait.
        while (wl_display_prepare_read(display_) != 0) {
            // prepare_read refuses while events are queued; they must be dispatched before the
            // socket may be read.
            if (wl_display_dispatch_pending(display_) < 0)
                return false;
        }
        const int fd = wl_display_get_fd(display_);
        while (wl_display_flush(display_) < 0) {
            pollfd writable{fd, POLLOUT, 0};
            // EAGAIN means the socket's send buffer is full, so the rest of the requests waits
            // until it is writable. Each way out between prepare_read and read_events must cancel
            // the announced read.
            if (errno != EAGAIN || ::poll(&writable, 1, MillisecondsLeft(deadline)) <= 0) {
                wl_display_cancel_read(display_);
                return false;
            }
        }
        pollfd readable{fd, POLLIN, 0};
        int ready = 0;
        do {
            // The time left is worked out again at each try, so signals cannot stretch the wait
            // past the deadline.
            ready = ::poll(&readable, 1, MillisecondsLeft(deadline));
        } while (ready < 0 && errno == EINTR);
        // Events dispatched while preparing the read may have fulfilled the condition since it was
        // last asked, hence done() once more.
        if (ready <= 0) {
            wl_display_cancel_read(display_);
            return done();
        }
        // This only reads and queues the events; their listeners run in the dispatch at the top of
        // the next pass.
        if (wl_display_read_events(display_) < 0)
            return false;
    }
}

void CWaylandConnection::Disconnect() {
    // Makes a second call harmless, such as the destructor's after an explicit Disconnect.
    if (!display_)
        return;
    if (registry_)
        wl_registry_destroy(registry_);
    registry_ = nullptr;
    wl_display_flush(display_);
    wl_display_disconnect(display_);
    display_ = nullptr;
    globals_.clear();
}

}  // namespace quillmere
