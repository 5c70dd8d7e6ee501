#include "hotkeys/HotKeyTable.h"

#include <iterator>

namespace quillmere {

namespace {

constexpr HotKeyEntry kHotKeys[] = {
    {1023, 1024, "&Close All IE Windows", "Close IE Windows", action::CloseIEWindows, Setting::CloseIEWindowsKey,
     Setting::CloseIEWindowsMod},
    {1013, 1014, "To&ggle Use Proxy", "Toggle Use Proxy", action::ToggleProxy, Setting::ToggleUseProxyKey,
     Setting::ToggleUseProxyMod},
    {1010, 1028, "Hangup &Modem", "HangUp Modem", action::HangUpModem, Setting::HangUpModemKey,
     Setting::HangUpModemMod},
    {1009, 1026, "&Hibernate Computer", "Hibernate Computer", action::Hibernate, Setting::HibernateComputerKey,
     Setting::HibernateComputerMod},
    {1008, 1025, "&StandBy Computer", "StandBy Computer", action::StandBy, Setting::StandByComputerKey,
     Setting::StandByComputerMod},
    {1007, 1012, "&Power Monitor Off", "Turn Off Monitor", action::MonitorOff, Setting::TurnOffMonitorKey,
     Setting::TurnOffMonitorMod},
    {1030, 1031, "&Log Off Current User (Brute)", "Log Off Current User (Brute)", action::LogOffBrute,
     Setting::LogOffCurrentUserBruteKey, Setting::LogOffCurrentUserBruteMod},
    {1017, 1018, "&Log Off Current User", "Log Off Current User", action::LogOff, Setting::LogOffCurrentUserKey,
     Setting::LogOffCurrentUserMod},
    {1027, 1029, "&Restart Computer (Brute)", "Restart Computer (Brute)", action::RestartBrute,
     Setting::RestartComputerBruteKey, Setting::RestartComputerBruteMod},
    {1021, 1022, "&Restart Computer", "Restart Computer", action::Restart, Setting::RestartComputerKey,
     Setting::RestartComputerMod},
    {1019, 1020, "Shut Down Computer (&Brute) ", "ShutDown Computer (Brute)", action::ShutDownBrute,
     Setting::ShutDownComputerBruteKey, Setting::ShutDownComputerBruteMod},
    {1015, 1016, "&Shut Down Computer", "ShutDown Computer", action::ShutDown, Setting::ShutDownComputerKey,
     Setting::ShutDownComputerMod},
};

// Each hot key keeps the two integer entries its name has always had, and no two hot keys
// share one.
constexpr bool RowsMatchNames() {
    for (const HotKeyEntry& entry : kHotKeys) {
        const SettingInfo& key = InfoOf(entry.keySetting);
        const SettingInfo& mod = InfoOf(entry.modSetting);
        if (key.isText || mod.isText || key.number != 0 || mod.number != 0 ||
            !detail::IsJoined(key.section, keys::kSettings, "") ||
            !detail::IsJoined(mod.section, keys::kSettings, "") ||
            !detail::IsJoined(key.entry, entry.entryName, " Key") ||
            !detail::IsJoined(mod.entry, entry.entryName, " Mod"))
            return false;
        for (const HotKeyEntry& other : kHotKeys) {
            if (&other != &entry && (other.keySetting == entry.keySetting || other.modSetting == entry.modSetting))
                return false;
        }
    }
    return true;
}
static_assert(RowsMatchNames(), "each hot key needs its own \"<name> Key\" and \"<name> Mod\" rows in kSettingTable");

}  // namespace

const std::vector<HotKeyEntry>& HotKeyTable() {
    static const std::vector<HotKeyEntry> table(std::begin(kHotKeys), std::end(kHotKeys));
    return table;
}

const HotKeyEntry* FindHotKey(int id) {
    for (const HotKeyEntry& entry : HotKeyTable()) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

std::string PlainLabel(const HotKeyEntry& entry) {
    std::string label;
    for (const char* c = entry.label; *c; ++c) {
        if (*c != '&')
            label += *c;
    }
    while (!label.empty() && label.back() == ' ')
        label.pop_back();
    return label;
}

namespace hotkey {
namespace {
constexpr unsigned kControlShift = 1;
constexpr unsigned kControlControl = 2;
constexpr unsigned kControlAlt = 4;
constexpr unsigned kPassed = 8;
}  // namespace

unsigned ControlFlagsToModifiers(unsigned flags) {
    return ((flags & kControlShift) ? kModShift : 0) | ((flags & kControlControl) ? kModControl : 0) |
           ((flags & kControlAlt) ? kModAlt : 0) | (flags & kPassed);
}

unsigned ModifiersToControlFlags(unsigned modifiers) {
    return ((modifiers & kModShift) ? kControlShift : 0) | ((modifiers & kModControl) ? kControlControl : 0) |
           ((modifiers & kModAlt) ? kControlAlt : 0) | (modifiers & kPassed);
}

}  // namespace hotkey
}  // namespace quillmere
