#pragma once

#include <string>
#include <vector>

#include "system/IWindowSystem.h"

namespace quillmere {

// Whether a top-level window is a browser's main window that the closing actions close:
// Internet Explorer's always, Firefox's when firefoxToo. Class names are compared without
// regard to case, against any name the window's class goes by; a pop-up with an owner is
// left alone.
bool IsBrowserFrameToClose(const IWindowSystem::Window& window, bool firefoxToo);
// The class names IsBrowserFrameToClose looks for, for a window manager that closes the
// windows itself.
std::vector<std::string> BrowserFrameClassNames(bool firefoxToo);

// A process of this executable name is a screen saver: its name ends in ".scr", without
// regard to case.
bool IsScreenSaverProcessName(const std::string& executableName);

}  // namespace quillmere
