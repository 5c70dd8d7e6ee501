#include "platform/linux/X11WindowSystem.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace quillmere {
namespace {

// A window manager's frames hold the client a level or two down; deeper is no frame.
constexpr int kFrameDepth = 3;
// _NET_CLOSE_WINDOW's source indication: a pager or task bar, on the user's behalf.
constexpr std::uint32_t kSourcePager = 2;

using Items = std::vector<std::uint32_t>;

bool Contains(const Items& items, std::uint32_t item) {
    for (const std::uint32_t each : items) {
        if (each == item)
            return true;
    }
    return false;
}

}  // namespace

CX11WindowSystem::CX11WindowSystem(const CX11Display& display) : display_(display), monitor_(display) {}

std::vector<IWindowSystem::Window> CX11WindowSystem::TopLevelWindows() {
    std::vector<Window> windows;
    if (!display_.Connection())
        return windows;
    std::optional<std::vector<xcb_window_t>> clients;
    if (WindowManagerRuns())
        clients = display_.ReadList(display_.Root(), display_.Atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    // A window manager that keeps no client list leaves its frames to be looked into.
    if (!clients)
        clients = ClientsBelowRoot();
    for (const xcb_window_t client : *clients)
        windows.push_back(Describe(client));
    return windows;
}

void CX11WindowSystem::RequestClose(WindowId window) {
    xcb_connection_t* c = display_.Connection();
    const auto target = static_cast<xcb_window_t>(window);
    if (!c || target != window)
        return;
    const xcb_atom_t protocols = display_.Atom("WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = display_.Atom("WM_DELETE_WINDOW");
    if (!Contains(display_.ReadList(target, protocols, XCB_ATOM_ATOM).value_or(Items{}), deleteWindow))
        return;

    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = target;
    const xcb_atom_t netClose = display_.Atom("_NET_CLOSE_WINDOW");
    if (WindowManagerRuns() &&
        Contains(display_.ReadList(display_.Root(), display_.Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM).value_or(Items{}),
                 netClose)) {
        event.type = netClose;
        event.data.data32[0] = XCB_CURRENT_TIME;
        event.data.data32[1] = kSourcePager;
        display_.Check(xcb_send_event_checked(c, 0, display_.Root(),
                                              XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                                              reinterpret_cast<const char*>(&event)));
        return;
    }
    event.type = protocols;
    event.data.data32[0] = deleteWindow;
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With no event mask the message goes to the client that made the window.
    display_.Check(
        xcb_send_event_checked(c, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event)));
}

unsigned CX11WindowSystem::SetMonitorPower(bool on) {
    monitor_.Set(on);
    return 0;
}

void CX11WindowSystem::Pause(int milliseconds) {
    if (!QCoreApplication::instance()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

bool CX11WindowSystem::WindowManagerRuns() {
    // The check window names itself, or the window manager that set it is gone.
    const xcb_atom_t check = display_.Atom("_NET_SUPPORTING_WM_CHECK");
    const Items onRoot = display_.ReadList(display_.Root(), check, XCB_ATOM_WINDOW).value_or(Items{});
    if (onRoot.empty() || onRoot.front() == XCB_WINDOW_NONE)
        return false;
    const Items onItself = display_.ReadList(onRoot.front(), check, XCB_ATOM_WINDOW).value_or(Items{});
    return !onItself.empty() && onItself.front() == onRoot.front();
}

std::vector<xcb_window_t> CX11WindowSystem::ClientsBelowRoot() {
    std::vector<xcb_window_t> clients;
    xcb_connection_t* c = display_.Connection();
    if (!c)
        return clients;
    xcb_generic_error_t* error = nullptr;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, display_.Root()), &error);
    std::free(error);
    if (!tree)
        return clients;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    for (int i = 0; i < count; ++i) {
        const xcb_window_t child = children[i];
        error = nullptr;
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, child), &error);
        std::free(error);
        if (!attributes)
            continue;
        // Menus and tool tips bypass the window manager; unmapped windows without
        // WM_STATE are a toolkit's helpers, nothing a user could close.
        const bool overrideRedirect = attributes->override_redirect;
        const bool mapped = attributes->map_state != XCB_MAP_STATE_UNMAPPED;
        std::free(attributes);
        if (overrideRedirect)
            continue;
        if (HasWmState(child)) {
            clients.push_back(child);
        } else if (const std::optional<xcb_window_t> client = ClientBelow(child, kFrameDepth)) {
            clients.push_back(*client);
        } else if (mapped) {
            // No window manager: the window is its own top-level window.
            clients.push_back(child);
        }
    }
    std::free(tree);
    return clients;
}

std::optional<xcb_window_t> CX11WindowSystem::ClientBelow(xcb_window_t frame, int depth) {
    xcb_connection_t* c = display_.Connection();
    if (depth == 0 || !c)
        return std::nullopt;
    xcb_generic_error_t* error = nullptr;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, frame), &error);
    std::free(error);
    if (!tree)
        return std::nullopt;
    std::vector<xcb_window_t> children(xcb_query_tree_children(tree),
                                       xcb_query_tree_children(tree) + xcb_query_tree_children_length(tree));
    std::free(tree);
    for (const xcb_window_t child : children) {
        if (HasWmState(child))
            return child;
    }
    for (const xcb_window_t child : children) {
        if (const std::optional<xcb_window_t> client = ClientBelow(child, depth - 1))
            return client;
    }
    return std::nullopt;
}

bool CX11WindowSystem::HasWmState(xcb_window_t window) {
    return display_.ReadProperty(window, display_.Atom("WM_STATE")).has_value();
}

IWindowSystem::Window CX11WindowSystem::Describe(xcb_window_t window) {
    Window described;
    described.id = window;
    // WM_CLASS: the instance and the class, each ending in a NUL.
    if (const auto wmClass = display_.ReadProperty(window, XCB_ATOM_WM_CLASS); wmClass && wmClass->format == 8) {
        const std::string& bytes = wmClass->bytes;
        std::string::size_type at = 0;
        while (at < bytes.size()) {
            std::string::size_type end = bytes.find('\0', at);
            if (end == std::string::npos)
                end = bytes.size();
            if (end > at)
                described.classNames.push_back(bytes.substr(at, end - at));
            at = end + 1;
        }
    }
    const Items owner = display_.ReadList(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW).value_or(Items{});
    described.owned = !owner.empty() && owner.front() != XCB_WINDOW_NONE;
    return described;
}

}  // namespace quillmere
