#include "platform/linux/DesktopSession.h"

#include <QString>

namespace quillmere {

bool CDesktopSession::IsWayland() {
    return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace quillmere
