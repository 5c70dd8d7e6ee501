#pragma once

// Another X client for the hot key tests: its own connection to the display, which holds
// key grabs on the root window the way another program's hot keys would.

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace quillmere::test {

class X11KeyGrab {
public:
    X11KeyGrab() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_))
            throw std::runtime_error("cannot connect to the test display");
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~X11KeyGrab() { xcb_disconnect(connection_); }
    X11KeyGrab(const X11KeyGrab&) = delete;
    X11KeyGrab& operator=(const X11KeyGrab&) = delete;

    // The first key whose unshifted keysym this is; 0 for none.
    xcb_keycode_t KeycodeOf(std::uint32_t keySym) {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, static_cast<std::uint8_t>(count)),
            nullptr);
        xcb_keycode_t found = 0;
        if (reply) {
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
            for (int key = 0; key < count && found == 0; ++key) {
                if (syms[key * reply->keysyms_per_keycode] == keySym)
                    found = static_cast<xcb_keycode_t>(setup->min_keycode + key);
            }
            std::free(reply);
        }
        return found;
    }
    // True when the server granted the grab (no BadAccess).
    bool Grab(xcb_keycode_t keycode, std::uint16_t modifiers) {
        xcb_generic_error_t* error = xcb_request_check(
            connection_,
            xcb_grab_key_checked(connection_, 1, root_, modifiers, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return !error;
    }
    void Ungrab(xcb_keycode_t keycode, std::uint16_t modifiers) {
        xcb_ungrab_key(connection_, keycode, root_, modifiers);
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
};

}  // namespace quillmere::test
