#pragma once

#include <optional>

#include "settings/AppTitle.h"
#include "system/INotifier.h"

namespace quillmere {

// The desktop's notifications: org.freedesktop.Notifications on the session bus. Without
// a notification server there (or without a session bus) Notify says it has nowhere to
// show the notice.
class CDBusNotifier : public INotifier {
public:
    static constexpr int kBusTimeoutMs = 5000;
    // The program's desktop entry, which names its icon.
    static constexpr const char* kDesktopEntry = kDesktopEntryId;

    bool Notify(const Notification& notification) override;

private:
    // Whether the server reads markup in the body, asked once it answers.
    std::optional<bool> bodyMarkup_;
};

}  // namespace quillmere
