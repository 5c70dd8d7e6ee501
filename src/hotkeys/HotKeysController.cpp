/*
 * Carries the dialog's events to the stored and registered hot keys and back, knowing the dialog
 * only as an IHotKeysWindow. Combinations travel as a vector in table order, without ids, and each
 * operation makes its own short-lived CSystemWideKeys.
 */
#include "hotkeys/HotKeysController.h"

#include <string>
#include <vector>

#include "commands/CommandIds.h"
#include "hotkeys/SystemWideKeys.h"

namespace quillmere {

CHotKeysController::CHotKeysController(IHotKeysWindow& window, CAppSettings& settings, IHotKeys& hotKeys)
    : window_(window), settings_(settings), hotKeys_(hotKeys) {}

void CHotKeysController::Open() {
    const std::vector<HotKeyCombination> stored = CSystemWideKeys(settings_, hotKeys_).LoadHotKeys();
    const std::vector<HotKeyEntry>& table = HotKeyTable();
    for (std::size_t i = 0; i < table.size() && i < stored.size(); ++i)
        window_.ShowCombination(table[i].id, stored[i]);
}

bool CHotKeysController::OnClear(int clearButtonId) {
    for (const HotKeyEntry& entry : HotKeyTable()) {
        if (entry.clearButtonId == clearButtonId) {
            // Only the control is emptied; the stored and registered key stays until OnOk.
            window_.ShowCombination(entry.id, HotKeyCombination());
            return true;
        }
    }
    return false;
}

void CHotKeysController::OnOk() {
    std::vector<HotKeyCombination> combinations;
    for (const HotKeyEntry& entry : HotKeyTable())
        combinations.push_back(window_.Combination(entry.id));
    CSystemWideKeys keys(settings_, hotKeys_);
    // The old keys are released first: if the user swaps two combinations, each would otherwise
    // still be held under the other's id.
    keys.UnregisterHotKeys();
    // In the table's order.
    keys.SaveHotKeys(combinations, [this](const std::string& message) { window_.Warn(message); });
    // Closes as accepted even when some keys drew a warning.
    window_.Close(true);
}

void CHotKeysController::OnCancel() { window_.Close(false); }

// Posted: the shortcut's dialog opens above this one, from the main window's queue.
void CHotKeysController::OnCreateShortcut() { window_.PostToMainWindow(cmd::kDesktopShortcut); }

}  // namespace quillmere
