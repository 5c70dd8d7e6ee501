#pragma once

namespace quillmere {

// What kind of session the program runs in, as the session's own variables say.
class CDesktopSession {
public:
    // A Wayland session (XDG_SESSION_TYPE "wayland", or a WAYLAND_DISPLAY named). An X server
    // the program may reach there is Xwayland, which sees only the X clients and drives no
    // monitor: the desktop's own services go first.
    static bool IsWayland();
};

}  // namespace quillmere
