#pragma once

#include <string>

#include "hotkeys/HotKeyTable.h"

namespace quillmere {

// A combination in GNOME's accelerator text, modifiers first: "<Control><Alt>s",
// "<Shift><Super>F5". Empty for a key without an X keysym.
std::string GnomeAccelerator(const HotKeyCombination& combination);

// Whether two accelerator texts name the same keys, as GNOME reads them: modifiers in any
// order and by any of their names (<Ctrl>, <Primary>, <Control>), the key's name in either
// case or by its other name (Prior, Page_Up). An empty text or "disabled" names none.
bool SameAccelerator(const std::string& a, const std::string& b);

}  // namespace quillmere
