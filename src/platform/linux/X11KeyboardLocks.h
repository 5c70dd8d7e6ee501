#pragma once

#include "system/IKeyboardLocks.h"

namespace quillmere {

// The keyboard LEDs of the X server the program runs on; all off elsewhere (offscreen,
// Wayland without X).
class CX11KeyboardLocks : public IKeyboardLocks {
public:
    State Read() const override;
};

}  // namespace quillmere
