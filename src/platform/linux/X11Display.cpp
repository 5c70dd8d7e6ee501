#include "platform/linux/X11Display.h"

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>

namespace quillmere {
namespace {

xcb_connection_t* QtConnection() {
    // qGuiApp casts without a check, and a program may run with a QCoreApplication only.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The screen DISPLAY names, which is the one Qt opened.
int DisplayScreen() {
    int screen = 0;
    char* host = nullptr;
    int display = 0;
    if (!xcb_parse_display(nullptr, &host, &display, &screen))
        screen = 0;
    std::free(host);
    return screen;
}

}  // namespace

CX11Display::CX11Display() : screen_(DisplayScreen()) {}

CX11Display::CX11Display(xcb_connection_t* connection, int screen) : own_(connection), screen_(screen) {}

xcb_connection_t* CX11Display::Connection() const {
    xcb_connection_t* connection = own_ ? own_ : QtConnection();
    return connection && !xcb_connection_has_error(connection) ? connection : nullptr;
}

xcb_window_t CX11Display::Root() const {
    xcb_connection_t* connection = Connection();
    if (!connection)
        return XCB_WINDOW_NONE;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    xcb_window_t root = it.rem ? it.data->root : xcb_window_t{XCB_WINDOW_NONE};
    for (int i = 0; it.rem; xcb_screen_next(&it), ++i) {
        if (i == screen_)
            return it.data->root;
    }
    return root;
}

xcb_atom_t CX11Display::Atom(const char* name) {
    xcb_connection_t* connection = Connection();
    if (!connection)
        return XCB_ATOM_NONE;
    // Atoms hold for the life of a connection.
    if (connection != atomsOf_) {
        atoms_.clear();
        atomsOf_ = connection;
    }
    if (const auto known = atoms_.find(name); known != atoms_.end())
        return known->second;
    xcb_generic_error_t* error = nullptr;
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), &error);
    std::free(error);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    if (atom != XCB_ATOM_NONE)
        atoms_.emplace(name, atom);
    return atom;
}

std::optional<CX11Display::Property> CX11Display::ReadProperty(xcb_window_t window, xcb_atom_t property) {
    xcb_connection_t* connection = Connection();
    if (!connection || window == XCB_WINDOW_NONE || property == XCB_ATOM_NONE)
        return std::nullopt;
    xcb_generic_error_t* error = nullptr;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
        &error);
    std::free(error);
    if (!reply)
        return std::nullopt;
    std::optional<Property> value;
    if (reply->type != XCB_ATOM_NONE) {
        value.emplace();
        value->type = reply->type;
        value->format = reply->format;
        value->bytes.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                            static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    }
    std::free(reply);
    return value;
}

std::optional<std::vector<std::uint32_t>> CX11Display::ReadList(xcb_window_t window, xcb_atom_t property,
                                                                xcb_atom_t type) {
    const std::optional<Property> value = ReadProperty(window, property);
    if (!value || value->type != type || value->format != 32)
        return std::nullopt;
    std::vector<std::uint32_t> items;
    items.resize(value->bytes.size() / sizeof(std::uint32_t));
    std::memcpy(items.data(), value->bytes.data(), items.size() * sizeof(std::uint32_t));
    return items;
}

bool CX11Display::Check(xcb_void_cookie_t cookie) const {
    xcb_connection_t* connection = Connection();
    if (!connection)
        return false;
    xcb_generic_error_t* error = xcb_request_check(connection, cookie);
    std::free(error);
    return !error;
}

}  // namespace quillmere
