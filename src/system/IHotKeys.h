#pragma once

#include <cstdint>
#include <functional>

#include "system/HotKeyCombination.h"

namespace quillmere {

// What became of a hot key's registration.
enum class HotKeyResult {
    Registered,
    // Another program holds the combination, or this one does under another id.
    Taken,
    // The desktop's service did not take it for another reason (it failed or did not
    // answer, or the keyboard has no such key).
    Failed,
};

// System-wide hot keys: combinations that reach the program whatever window has the
// focus. A pressed hot key is handed to the handler with its id.
class IHotKeys {
public:
    virtual ~IHotKeys() = default;
    // The main window (its native handle), once it exists, where the desktop registers
    // the keys on a window (Windows). Nothing elsewhere.
    virtual void SetMainWindow(std::uintptr_t /*window*/) {}
    // Where pressed hot keys go; set once the main window exists.
    virtual void SetHandler(std::function<void(int id)> handler) = 0;
    // False where the desktop lets no program set system-wide keys (a Wayland compositor
    // without a shortcut service, no display at all): the user binds the program's command
    // line in the desktop's own keyboard settings instead.
    virtual bool Available() const = 0;
    virtual HotKeyResult Register(int id, const HotKeyCombination& combination) = 0;
    virtual void Unregister(int id) = 0;
};

}  // namespace quillmere
