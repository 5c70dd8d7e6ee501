#include "hotkeys/HotKeyTable.h"

namespace quillmere {

const std::vector<HotKeyEntry>& HotKeyTable() {
    static const std::vector<HotKeyEntry> table = {
        {1023, 1024, "&Close All IE Windows", "Close IE Windows", action::CloseIEWindows},
        {1013, 1014, "To&ggle Use Proxy", "Toggle Use Proxy", action::ToggleProxy},
        {1010, 1028, "Hangup &Modem", "HangUp Modem", action::HangUpModem},
        {1009, 1026, "&Hibernate Computer", "Hibernate Computer", action::Hibernate},
        {1008, 1025, "&StandBy Computer", "StandBy Computer", action::StandBy},
        {1007, 1012, "&Power Monitor Off", "Turn Off Monitor", action::MonitorOff},
        {1030, 1031, "&Log Off Current User (Brute)", "Log Off Current User (Brute)", action::LogOffBrute},
        {1017, 1018, "&Log Off Current User", "Log Off Current User", action::LogOff},
        {1027, 1029, "&Restart Computer (Brute)", "Restart Computer (Brute)", action::RestartBrute},
        {1021, 1022, "&Restart Computer", "Restart Computer", action::Restart},
        {1019, 1020, "Shut Down Computer (&Brute) ", "ShutDown Computer (Brute)", action::ShutDownBrute},
        {1015, 1016, "&Shut Down Computer", "ShutDown Computer", action::ShutDown},
    };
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
