#pragma once

#include <memory>

#include <QString>

#include "system/IProxySettings.h"

namespace quillmere {

// Whether the desktop list (XDG_CURRENT_DESKTOP, names split by ':') names KDE.
bool IsKdeDesktop(const QString& currentDesktops);

// KDE's proxy switch under KDE, GNOME's settings everywhere else (the desktops and
// programs that follow GNOME's proxy settings read them too).
std::unique_ptr<IProxySettings> MakeLinuxProxySettings();

}  // namespace quillmere
