#pragma once

#include <functional>

#include "hotkeys/HotKeyTable.h"

namespace quillmere {

// System-wide hot keys: combinations that reach the program whatever window has the
// focus. A pressed hot key is handed to the handler with its id.
class IHotKeys {
public:
    virtual ~IHotKeys() = default;
    // Where pressed hot keys go; set once the main window exists.
    virtual void SetHandler(std::function<void(int id)> handler) = 0;
    // False when the combination cannot be registered: another program holds it, this
    // program holds it already, or the system offers no hot keys (Wayland, no display).
    virtual bool Register(int id, const HotKeyCombination& combination) = 0;
    virtual void Unregister(int id) = 0;
};

}  // namespace quillmere
