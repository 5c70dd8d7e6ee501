#pragma once

#include "system/IKeyboardLocks.h"

namespace quillmere {

// The toggle state of Caps Lock, Num Lock and Scroll Lock as the calling thread's
// keyboard state has it (GetKeyState), so it matches the messages the thread has read.
class CWindowsKeyboardLocks : public IKeyboardLocks {
public:
    State Read() const override;
};

}  // namespace quillmere
