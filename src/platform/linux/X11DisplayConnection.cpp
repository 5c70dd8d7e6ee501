#include "platform/linux/X11DisplayConnection.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

namespace quillmere {

bool CX11DisplayConnection::Broken() const {
    // Another platform (offscreen, Wayland) has no such connection to lose.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    return connection && xcb_connection_has_error(connection) != 0;
}

}  // namespace quillmere
