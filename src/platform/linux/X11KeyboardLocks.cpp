#include "platform/linux/X11KeyboardLocks.h"

#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb.h>

namespace quillmere {

IKeyboardLocks::State CX11KeyboardLocks::Read() const {
    State state;
    // qGuiApp casts without a check, and a program may run with a QCoreApplication only.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return state;
    xcb_get_keyboard_control_reply_t* reply =
        xcb_get_keyboard_control_reply(connection, xcb_get_keyboard_control(connection), nullptr);
    if (!reply)
        return state;
    // The X server's standard LED numbering: 1 Caps Lock, 2 Num Lock, 3 Scroll Lock.
    state.caps = (reply->led_mask & 0x1u) != 0;
    state.num = (reply->led_mask & 0x2u) != 0;
    state.scroll = (reply->led_mask & 0x4u) != 0;
    std::free(reply);
    return state;
}

}  // namespace quillmere
