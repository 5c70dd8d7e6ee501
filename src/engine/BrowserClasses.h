#pragma once

#include <string>

#include "engine/IWindowSystem.h"

namespace quillmere {

// Whether a top-level window is a browser's main window that the closing actions close:
// Internet Explorer's always, Firefox's when firefoxToo. Class names are compared without
// regard to case, against any name the window's class goes by; a pop-up with an owner is
// left alone.
bool IsBrowserFrameToClose(const IWindowSystem::Window& window, bool firefoxToo);

// A process of this executable name is a screen saver: its name ends in ".scr", without
// regard to case.
bool IsScreenSaverProcessName(const std::string& executableName);

}  // namespace quillmere
