#include "hotkeys/HotKeyRoutes.h"

#include "hotkeys/HotKeyTable.h"

namespace quillmere {

ActionCode HotKeyActionCode(int hotKeyId) {
    const HotKeyEntry* entry = FindHotKey(hotKeyId);
    return entry ? entry->action : action::None;
}

}  // namespace quillmere
