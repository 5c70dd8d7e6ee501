#include "hotkeys/SystemWideKeys.h"

#include "hotkeys/HotKeyCommand.h"
#include "settings/AppSettings.h"
#include "settings/AppTitle.h"
#include "settings/SettingsKeys.h"
#include "system/IHotKeys.h"

namespace quillmere {
std::string hotkey::texts::NoWayNote(const std::string& program) {
    return "This desktop does not let programs set\n"
           "system-wide hot keys. To run an action from a key,\n"
           "bind the command\n"
           "    " +
           ShellQuotedProgram(program) +
           " N\n"
           "in the desktop's own keyboard settings, N being\n"
           "the number beside the action. The keys set here\n"
           "are kept for a desktop that allows them.";
}

std::string hotkey::texts::Title() { return std::string(kAppTitle) + " - System Wide Hot Key"; }

std::string hotkey::texts::RegisterFailure(const std::string& entryName) {
    return "Could not Register Hot Key for " + entryName + ".\nDo Try Some Other Hot Key.";
}

std::string hotkey::texts::ServiceFailure(const std::string& entryName) {
    return "Could not Register Hot Key for " + entryName +
           ".\nThe desktop's shortcut service did not take it; it stays set and is tried again at the next start.";
}

CSystemWideKeys::CSystemWideKeys(CAppSettings& settings, IHotKeys& hotKeys) : settings_(settings), hotKeys_(hotKeys) {}

std::vector<HotKeyCombination> CSystemWideKeys::LoadHotKeys() {
    std::vector<HotKeyCombination> combinations;
    for (const HotKeyEntry& entry : HotKeyTable()) {
        // Only the low 16 bits count.
        HotKeyCombination combination;
        combination.virtualKey = static_cast<unsigned>(settings_.GetInt(entry.keySetting)) & 0xFFFFu;
        combination.modifiers = static_cast<unsigned>(settings_.GetInt(entry.modSetting)) & 0xFFFFu;
        if (!combination.IsEmpty() && hotKeys_.Available())
            hotKeys_.Register(entry.id, combination);
        combinations.push_back(combination);
    }
    return combinations;
}

void CSystemWideKeys::UnregisterHotKeys() {
    for (const HotKeyEntry& entry : HotKeyTable())
        hotKeys_.Unregister(entry.id);
}

void CSystemWideKeys::SaveHotKeys(const std::vector<HotKeyCombination>& combinations,
                                  const std::function<void(const std::string& message)>& report) {
    const std::vector<HotKeyEntry>& table = HotKeyTable();
    const bool available = hotKeys_.Available();
    for (std::size_t i = 0; i < table.size(); ++i) {
        HotKeyCombination combination = i < combinations.size() ? combinations[i] : HotKeyCombination();
        const HotKeyResult result = combination.IsEmpty() || !available ? HotKeyResult::Registered
                                                                        : hotKeys_.Register(table[i].id, combination);
        if (result == HotKeyResult::Taken) {
            if (report)
                report(hotkey::texts::RegisterFailure(table[i].entryName));
            combination = HotKeyCombination();
        } else if (result == HotKeyResult::Failed && report) {
            report(hotkey::texts::ServiceFailure(table[i].entryName));
        }
        settings_.SetInt(table[i].keySetting, static_cast<int>(combination.virtualKey));
        settings_.SetInt(table[i].modSetting, static_cast<int>(combination.modifiers));
    }
}

}  // namespace quillmere
