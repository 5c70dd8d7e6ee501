#pragma once

#include <cstdint>
#include <string>

namespace quillmere {

// One notice for the user.
struct Notification {
    enum class Urgency { Normal, Critical };

    std::string title;
    std::string body;
    Urgency urgency = Urgency::Normal;
};

// Tells the user something where it is seen without watching the program: the desktop's
// notifications, or the tray icon's balloon.
class INotifier {
public:
    virtual ~INotifier() = default;
    // The main window (its native handle) and its tray icon's id, once they exist, where
    // the notices come from that icon (Windows' balloons). Nothing elsewhere.
    virtual void SetTrayIcon(std::uintptr_t /*window*/, unsigned /*iconId*/) {}
    // Shows the notice and returns at once; false when there is nowhere to show it (no
    // notification service, no tray icon), so that the caller shows it another way.
    virtual bool Notify(const Notification& notification) = 0;
};

}  // namespace quillmere
