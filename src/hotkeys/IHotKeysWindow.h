#pragma once

#include <string>

#include "hotkeys/HotKeyTable.h"

namespace quillmere {

// The hot keys dialog as its controller sees it. Each program's dialog shows and reads the
// combination of each hot key's control (by the hot key's id) and forwards OK, Cancel, the
// "Clr" buttons and "Create Desktop Shortcut".
class IHotKeysWindow {
public:
    virtual ~IHotKeysWindow() = default;

    virtual void ShowCombination(int hotKeyId, const HotKeyCombination& combination) = 0;
    virtual HotKeyCombination Combination(int hotKeyId) const = 0;
    // The application's warning box over the dialog, with OK alone.
    virtual void Warn(const std::string& text) = 0;
    // Ends the dialog, accepted (OK) or not.
    virtual void Close(bool accepted) = 0;
    // Hands the main window a command once the current event is done; nothing without a
    // main window.
    virtual void PostToMainWindow(int command) = 0;
};

}  // namespace quillmere
