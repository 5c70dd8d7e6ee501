#pragma once

#include <string>
#include <vector>

#include <QByteArray>

#include "platform/linux/SessionService.h"
#include "system/RequestOutcome.h"

namespace quillmere {

// Asks windows to close through KDE's window manager (KWin), the one way KDE Plasma on
// Wayland gives another program: a script of the program's own, loaded over KWin's
// scripting service and run once, calls closeWindow() on each matching window, as its
// close box would. The script is written into the user's private runtime folder and holds
// only the program's own class names, so nothing from outside can change what it does.
class CKWinWindowCloser {
public:
    bool Present() const { return kwin_.Present(); }
    // Every window whose resource class, resource name or desktop file name (the app id on
    // Wayland) is one of the names, without regard to case, except pop-ups with an owner.
    RequestOutcome CloseAll(const std::vector<std::string>& classNames) const;

    // The script's text.
    static QByteArray Script(const std::vector<std::string>& classNames);

private:
    CSessionService kwin_{"org.kde.KWin"};
};

}  // namespace quillmere
