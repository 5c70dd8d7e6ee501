#pragma once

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
    // Shows the notice and returns at once; false when there is nowhere to show it (no
    // notification service, no tray icon), so that the caller shows it another way.
    virtual bool Notify(const Notification& notification) = 0;
};

}  // namespace quillmere
