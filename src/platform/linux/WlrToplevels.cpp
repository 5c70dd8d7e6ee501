/*
 * Lists the windows a wlroots compositor reports and asks one of them to close. List opens a
 * session, gathers the windows through listener callbacks and hands out ids made of a list serial
 * and a position; Close turns such an id back into the session's handle. The session is shared
 * between the object and a zero timer, which releases the connection once the event loop runs, so
 * Close has to follow List before that.
 */
#include "platform/linux/WlrToplevels.h"

#include <string>

#include <wayland-client.h>

#include <QCoreApplication>
#include <QTimer>

#include "platform/linux/WaylandConnection.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client.h"

namespace quillmere {
namespace {

constexpr const char* kManager = "zwlr_foreign_toplevel_manager_v1";
// Version 3 tells a window's parent.
constexpr std::uint32_t kManagerVersion = 3;

// A window that closes keeps its entry, marked closed, so that the positions in ids already handed
// out stay right.
struct Toplevel {
    zwlr_foreign_toplevel_handle_v1* handle = nullptr;
    std::string appId;
    bool owned = false;
    bool closed = false;
};

}  // namespace

struct CWlrToplevels::Session {
    CWaylandConnection connection;
    zwlr_foreign_toplevel_manager_v1* manager = nullptr;
    // Stable addresses: each is its handle's listener data.
    std::vector<std::unique_ptr<Toplevel>> toplevels;

    ~Session() { Release(); }

    // Handles, then manager, then connection: proxies cannot outlive their display. It may run
    // twice, from the timer and from the destructor, as it leaves the list empty and the manager
    // null. The empty list is also what makes a later Close do nothing.
    void Release() {
        for (const auto& toplevel : toplevels)
            zwlr_foreign_toplevel_handle_v1_destroy(toplevel->handle);
        toplevels.clear();
        if (manager) {
            zwlr_foreign_toplevel_manager_v1_stop(manager);
            zwlr_foreign_toplevel_manager_v1_destroy(manager);
            manager = nullptr;
        }
        connection.Disconnect();
    }

    static void OnTitle(void*, zwlr_foreign_toplevel_handle_v1*, const char*) {}
    static void OnAppId(void* data, zwlr_foreign_toplevel_handle_v1*, const char* appId) {
        static_cast<Toplevel*>(data)->appId = appId;
    }
    static void OnOutputEnter(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
    static void OnOutputLeave(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
    static void OnState(void*, zwlr_foreign_toplevel_handle_v1*, wl_array*) {}
    static void OnDone(void*, zwlr_foreign_toplevel_handle_v1*) {}
    static void OnClosed(void* data, zwlr_foreign_toplevel_handle_v1*) { static_cast<Toplevel*>(data)->closed = true; }
    // The compositor sends a null parent for a window without one, so a later event can also clear
    // the mark.
    static void OnParent(void* data, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1* parent) {
        static_cast<Toplevel*>(data)->owned = parent != nullptr;
    }

    // The compositor creates the handle, and its details follow as events, so the listener is
    // attached at once, before any of them is dispatched.
    static void OnToplevel(void* data, zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1* handle) {
        static const zwlr_foreign_toplevel_handle_v1_listener listener = {
            OnTitle, OnAppId, OnOutputEnter, OnOutputLeave, OnState, OnDone, OnClosed, OnParent};
        auto toplevel = std::make_unique<Toplevel>();
        toplevel->handle = handle;
        zwlr_foreign_toplevel_handle_v1_add_listener(handle, &listener, toplevel.get());
        static_cast<Session*>(data)->toplevels.push_back(std::move(toplevel));
    }
    static void OnFinished(void* data, zwlr_foreign_toplevel_manager_v1*) {
        // The compositor has let go of the manager: it is only to be freed here.
        auto* session = static_cast<Session*>(data);
        zwlr_foreign_toplevel_manager_v1_destroy(session->manager);
        session->manager = nullptr;
    }
};

CWlrToplevels::CWlrToplevels() = default;

CWlrToplevels::~CWlrToplevels() = default;

bool CWlrToplevels::Offered() { return CWaylandConnection().Offered(kManager) != 0; }

std::optional<std::vector<IWindowSystem::Window>> CWlrToplevels::List() {
    // Dropped first, so that ids of the earlier list are dead even when this call finds no manager
    // and returns nothing.
    session_.reset();
    auto session = std::make_shared<Session>();
    if (!session->connection.Offered(kManager))
        return std::nullopt;
    static const zwlr_foreign_toplevel_manager_v1_listener listener = {Session::OnToplevel, Session::OnFinished};
    session->manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(
        session->connection.Bind(zwlr_foreign_toplevel_manager_v1_interface, kManagerVersion));
    zwlr_foreign_toplevel_manager_v1_add_listener(session->manager, &listener, session.get());
    // The compositor sends every window, with its details, as soon as the manager is bound.
    session->connection.Roundtrip();

    ++serial_;
    std::vector<IWindowSystem::Window> windows;
    // The position counts closed windows too, as Close indexes the same vector. Counting from 1
    // keeps the low half of an id above 0: the third entry of the second list gets (2 << 32) | 3 =
    // 8589934595.
    for (std::size_t i = 0; i < session->toplevels.size(); ++i) {
        const Toplevel& toplevel = *session->toplevels[i];
        if (toplevel.closed)
            continue;
        IWindowSystem::Window window;
        // The list's serial above the window's place in it, so that an id outlives neither.
        window.id = (static_cast<IWindowSystem::WindowId>(serial_) << 32) | (i + 1);
        if (!toplevel.appId.empty())
            window.classNames.push_back(toplevel.appId);
        window.owned = toplevel.owned;
        windows.push_back(window);
    }
    session_ = session;
    if (QCoreApplication::instance()) {
        // The weak pointer keeps the timer from prolonging a session: if another List or the
        // destructor has dropped it by then, nothing is left to release. Without an application
        // object there is no timer, and the session stays until one of those.
        QTimer::singleShot(0, QCoreApplication::instance(), [weak = std::weak_ptr<Session>(session)] {
            if (const std::shared_ptr<Session> listed = weak.lock())
                listed->Release();
        });
    }
    return windows;
}

void CWlrToplevels::Close(IWindowSystem::WindowId window) {
    // The reverse of the packing in List: 8589934595 gives position 3 and serial 2. A serial that
    // is not the latest, a position of 0 or one past the end is ignored.
    const std::size_t index = static_cast<std::size_t>(window & 0xffffffffu);
    if (!session_ || (window >> 32) != serial_ || index == 0 || index > session_->toplevels.size())
        return;
    const Toplevel& toplevel = *session_->toplevels[index - 1];
    // The round trip of an earlier Close may have brought the news that this window is gone.
    if (toplevel.closed || !session_->connection.Connected())
        return;
    zwlr_foreign_toplevel_handle_v1_close(toplevel.handle);
    // Sent, and taken by the compositor, before the caller goes on.
    session_->connection.Roundtrip();
}

}  // namespace quillmere
