#pragma once

namespace quillmere {

// A key combination as the system registers it: a Windows virtual-key code and the
// RegisterHotKey modifier flags (MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4, MOD_WIN 8), on
// every platform, so that a settings file means the same everywhere.
struct HotKeyCombination {
    unsigned virtualKey = 0;
    unsigned modifiers = 0;

    bool IsEmpty() const { return virtualKey == 0; }
    bool operator==(const HotKeyCombination& o) const { return virtualKey == o.virtualKey && modifiers == o.modifiers; }
};

namespace hotkey {
inline constexpr unsigned kModAlt = 1;
inline constexpr unsigned kModControl = 2;
inline constexpr unsigned kModShift = 4;
inline constexpr unsigned kModWin = 8;
}  // namespace hotkey

}  // namespace quillmere
