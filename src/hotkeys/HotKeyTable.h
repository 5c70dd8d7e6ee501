#pragma once

#include <string>
#include <vector>

#include "engine/ActionCode.h"
#include "settings/SettingsKeys.h"
#include "system/HotKeyCombination.h"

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

namespace hotkey {
// The hot key control's flags (HOTKEYF_SHIFT 1, HOTKEYF_CONTROL 2, HOTKEYF_ALT 4,
// HOTKEYF_EXT 8) to and from the modifiers, bit by bit; bit 8 passes unchanged.
unsigned ControlFlagsToModifiers(unsigned controlFlags);
unsigned ModifiersToControlFlags(unsigned modifiers);
}  // namespace hotkey

}  // namespace quillmere
