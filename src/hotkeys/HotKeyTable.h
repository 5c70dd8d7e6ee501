#pragma once

#include <string>
#include <vector>

#include "engine/ActionCode.h"
#include "settings/SettingsKeys.h"

namespace quillmere {

// One of the twelve system-wide hot keys. Its id is the id of its control in the hot keys
// dialog and the id it is registered and delivered under.
struct HotKeyEntry {
    int id;
    int clearButtonId;
    const char* label;      // the dialog's label
    const char* entryName;  // its name in messages and in the desktop's shortcut list
    ActionCode action;
    // Its rows in the settings table: "<entryName> Key" and "<entryName> Mod".
    Setting keySetting;
    Setting modSetting;
};

// The twelve, in the order they are always registered, unregistered and stored.
const std::vector<HotKeyEntry>& HotKeyTable();
// The entry of a hot key id; null for an id outside the table.
const HotKeyEntry* FindHotKey(int id);
// The label as a desktop's own shortcut settings list it: without its mnemonic and the
// space after it ("Shut Down Computer (Brute)").
std::string PlainLabel(const HotKeyEntry& entry);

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

// The hot key control's flags (HOTKEYF_SHIFT 1, HOTKEYF_CONTROL 2, HOTKEYF_ALT 4,
// HOTKEYF_EXT 8) to and from the modifiers, bit by bit; bit 8 passes unchanged.
unsigned ControlFlagsToModifiers(unsigned controlFlags);
unsigned ModifiersToControlFlags(unsigned modifiers);
}  // namespace hotkey

}  // namespace quillmere
