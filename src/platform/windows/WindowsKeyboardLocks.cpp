#include "platform/windows/WindowsKeyboardLocks.h"

#include <windows.h>

namespace quillmere {
namespace {

bool Toggled(int key) { return (GetKeyState(key) & 1) != 0; }

}  // namespace

IKeyboardLocks::State CWindowsKeyboardLocks::Read() const {
    State state;
    state.caps = Toggled(VK_CAPITAL);
    state.num = Toggled(VK_NUMLOCK);
    state.scroll = Toggled(VK_SCROLL);
    return state;
}

}  // namespace quillmere
