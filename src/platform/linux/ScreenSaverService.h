#pragma once

#include <optional>

#include "platform/linux/SessionService.h"
#include "system/RequestOutcome.h"

namespace quillmere {

// A screen saver service of the session that speaks SetActive and GetActive: GNOME Shell's
// org.gnome.ScreenSaver, or org.freedesktop.ScreenSaver (KDE's screen locker, Xfce's screen
// saver). GNOME's answers SetActive with nothing; the freedesktop one answers whether it
// did it (KDE's locks the screen for true and does nothing for false).
class CScreenSaverService {
public:
    CScreenSaverService(const char* service, const char* path, const char* interface)
        : service_(service), path_(QLatin1String(path)), interface_(QLatin1String(interface)) {}

    bool Present() const { return service_.Present(); }
    // None where nobody holds the name or the service lacks the request, so that another
    // way can be tried; else what it answered (false is a refusal).
    std::optional<RequestOutcome> SetActive(bool active) const;
    // None when the service cannot tell.
    std::optional<bool> Active() const;

private:
    CSessionService service_;
    QString path_;
    QString interface_;
};

}  // namespace quillmere
