#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {

// The X server the program's windows are on, for the requests Qt does not make itself:
// Qt's own connection when the program runs on the xcb platform, or a connection the
// caller keeps (tests). Every request here collects its own errors, so none reaches Qt's
// event queue as a warning.
class CX11Display {
public:
    // Qt's connection, looked up at each use: there is none before the application object,
    // nor on another platform (offscreen, Wayland).
    CX11Display();
    // A connection that stays the caller's, with the screen it names.
    CX11Display(xcb_connection_t* connection, int screen);

    // None when there is no X server to talk to, or its connection has broken.
    xcb_connection_t* Connection() const;
    xcb_window_t Root() const;
    // The number of the screen the display names.
    int Screen() const { return screen_; }
    xcb_atom_t Atom(const char* name);

    struct Property {
        xcb_atom_t type = XCB_ATOM_NONE;
        std::uint8_t format = 0;
        std::string bytes;
    };
    // The whole value of a window's property; none when the window or the property is not
    // there.
    std::optional<Property> ReadProperty(xcb_window_t window, xcb_atom_t property);
    // A property of 32-bit items of the type (WINDOW, ATOM, CARDINAL lists); none when it is
    // not there or of another type.
    std::optional<std::vector<std::uint32_t>> ReadList(xcb_window_t window, xcb_atom_t property, xcb_atom_t type);
    // Waits for a request sent in its _checked form; true when the server took it.
    bool Check(xcb_void_cookie_t cookie) const;

private:
    xcb_connection_t* own_ = nullptr;
    int screen_ = 0;
    xcb_connection_t* atomsOf_ = nullptr;
    std::map<std::string, xcb_atom_t> atoms_;
};

}  // namespace quillmere
