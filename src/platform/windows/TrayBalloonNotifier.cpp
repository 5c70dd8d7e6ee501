#include "platform/windows/TrayBalloonNotifier.h"

#include <shellapi.h>

namespace quillmere {

bool CTrayBalloonNotifier::Notify(const Notification& notification) {
    if (!window_ || !IsWindow(window_))
        return false;
    NOTIFYICONDATAA data{};
    // The size the icon was added with; it has the balloon's fields.
    data.cbSize = NOTIFYICONDATAA_V2_SIZE;
    data.hWnd = window_;
    data.uID = id_;
    data.uFlags = NIF_INFO;
    // Longer texts are cut to what the balloon holds.
    lstrcpynA(data.szInfo, notification.body.c_str(), sizeof data.szInfo);
    lstrcpynA(data.szInfoTitle, notification.title.c_str(), sizeof data.szInfoTitle);
    data.dwInfoFlags = notification.urgency == Notification::Urgency::Critical ? NIIF_ERROR : NIIF_INFO;
    // The shell changes only an icon it holds.
    return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

}  // namespace quillmere
