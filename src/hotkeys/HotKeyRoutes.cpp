#include "hotkeys/HotKeyRoutes.h"

#include "hotkeys/HotKeyTable.h"

namespace quillmere {

ActionCode HotKeyActionCode(int hotKeyId) {
    for (const HotKeyEntry& entry : HotKeyTable()) {
        if (entry.id == hotKeyId)
            return entry.action;
    }
    return action::None;
}

}  // namespace quillmere
