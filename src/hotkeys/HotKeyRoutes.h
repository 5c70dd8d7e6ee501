#pragma once

#include "engine/ActionCode.h"

namespace quillmere {

// The action each system-wide hot key id runs; action::None for an id that runs nothing.
ActionCode HotKeyActionCode(int hotKeyId);

}  // namespace quillmere
