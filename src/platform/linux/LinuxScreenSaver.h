#pragma once

#include <optional>

#include "platform/linux/ScreenSaverService.h"
#include "platform/linux/X11Display.h"
#include "system/IScreenSaver.h"

namespace quillmere {

// The session's screen saver: GNOME Shell's org.gnome.ScreenSaver, else the desktop's
// org.freedesktop.ScreenSaver (KDE Plasma, Xfce; on GNOME that name only takes idle
// inhibitions and refuses the rest), else the X server's own screen saver. The desktop's
// starts the screen saver (or the screen lock) the user chose; the X server's blanks the
// screen. A service that refuses is reported, not passed over.
class CLinuxScreenSaver : public IScreenSaver {
public:
    static constexpr const char* kUnknownStateText =
        "Unable to tell whether a screen saver is running: the session has no screen saver service and the X "
        "server no screen saver extension.";

    CLinuxScreenSaver() = default;
    explicit CLinuxScreenSaver(const CX11Display& display) : display_(display) {}

    // A service of the session on the bus, or an X server.
    bool Available() override;
    RequestOutcome StartDefault() override;
    bool IsRunning(std::string& error) override;
    RequestOutcome Stop() override;

private:
    RequestOutcome SetActive(bool active);
    // The X server's screen saver state; none without the MIT-SCREEN-SAVER extension.
    std::optional<bool> ActiveThroughX11();

    CX11Display display_;
    CScreenSaverService gnome_{"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver"};
    CScreenSaverService freedesktop_{"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                     "org.freedesktop.ScreenSaver"};
};

}  // namespace quillmere
