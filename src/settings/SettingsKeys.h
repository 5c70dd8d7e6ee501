#pragma once

#include <cstddef>

namespace quillmere {

namespace keys {

// Sections and entries as they are stored, with their spaces and mixed case.
inline constexpr const char* kSettings = "Settings";
inline constexpr const char* kWindowState = "Window State";
inline constexpr const char* kTip = "Tip";

inline constexpr const char* kDisplay = "Display";
inline constexpr const char* kDisplayConfirmation = "Display Confirmation DialogBox";
inline constexpr const char* kSkipDays[7] = {"SkipSun", "SkipMon", "SkipTue", "SkipWed",
                                             "SkipThu", "SkipFri", "SkipSat"};
inline constexpr const char* kSelectedAction = "SelectedAction";
inline constexpr const char* kSelectedActionType = "SelectedActionType";
inline constexpr const char* kDisplayTimeRemaining = "DisplayTimeRemaining";
inline constexpr const char* kResumeOption = "Resume Option";
inline constexpr const char* kResumeHours = "Resume Hours";
inline constexpr const char* kResumeMins = "Resume Mins";
inline constexpr const char* kRememberLocation = "Remember Location";
inline constexpr const char* kStartWithSession = "Start With Session";
inline constexpr const char* kConfirmationDuration = "CDlgConfirmationDuration";
inline constexpr const char* kWavFile = "WavFile";
inline constexpr const char* kRunWav = "RunWav";
inline constexpr const char* kHomePage = "Product Home Page";
inline constexpr const char* kFeedbackAddress = "Feedback Address";
inline constexpr const char* kSupportAddress = "Support Address";
inline constexpr const char* kWindowPlacement = "WindowPlacement";
inline constexpr const char* kTipStartUp = "StartUp";
inline constexpr const char* kTipFilePos = "FilePos";
inline constexpr const char* kTipTimeStamp = "TimeStamp";

}  // namespace keys

// Every setting of the program by name; kSettingTable holds its section, entry and default.
enum class Setting : int {
    Display,
    DisplayConfirmation,
    SkipSun,
    SkipMon,
    SkipTue,
    SkipWed,
    SkipThu,
    SkipFri,
    SkipSat,
    SelectedAction,
    SelectedActionType,
    DisplayTimeRemaining,
    ResumeOption,
    ResumeHours,
    ResumeMins,
    RememberLocation,
    StartWithSession,
    ConfirmationDuration,
    WavFile,
    RunWav,
    HomePage,
    FeedbackAddress,
    SupportAddress,
    WindowPlacement,
    TipStartUp,
    TipFilePos,
    TipTimeStamp,
    // A hot key's virtual-key code and modifier flags, in the order of the hot key table.
    CloseIEWindowsKey,
    CloseIEWindowsMod,
    ToggleUseProxyKey,
    ToggleUseProxyMod,
    HangUpModemKey,
    HangUpModemMod,
    HibernateComputerKey,
    HibernateComputerMod,
    StandByComputerKey,
    StandByComputerMod,
    TurnOffMonitorKey,
    TurnOffMonitorMod,
    LogOffCurrentUserBruteKey,
    LogOffCurrentUserBruteMod,
    LogOffCurrentUserKey,
    LogOffCurrentUserMod,
    RestartComputerBruteKey,
    RestartComputerBruteMod,
    RestartComputerKey,
    RestartComputerMod,
    ShutDownComputerBruteKey,
    ShutDownComputerBruteMod,
    ShutDownComputerKey,
    ShutDownComputerMod,
};

struct SettingInfo {
    Setting id;
    const char* section;
    const char* entry;
    // A text entry has its default in text; an integer entry in number.
    bool isText;
    int number;
    const char* text;
};

// One row per setting, in the order of Setting.
inline constexpr SettingInfo kSettingTable[] = {
    {Setting::Display, keys::kSettings, keys::kDisplay, false, 0, nullptr},
    {Setting::DisplayConfirmation, keys::kSettings, keys::kDisplayConfirmation, false, 1, nullptr},
    {Setting::SkipSun, keys::kSettings, keys::kSkipDays[0], false, 0, nullptr},
    {Setting::SkipMon, keys::kSettings, keys::kSkipDays[1], false, 0, nullptr},
    {Setting::SkipTue, keys::kSettings, keys::kSkipDays[2], false, 0, nullptr},
    {Setting::SkipWed, keys::kSettings, keys::kSkipDays[3], false, 0, nullptr},
    {Setting::SkipThu, keys::kSettings, keys::kSkipDays[4], false, 0, nullptr},
    {Setting::SkipFri, keys::kSettings, keys::kSkipDays[5], false, 0, nullptr},
    {Setting::SkipSat, keys::kSettings, keys::kSkipDays[6], false, 0, nullptr},
    {Setting::SelectedAction, keys::kSettings, keys::kSelectedAction, false, -1, nullptr},
    {Setting::SelectedActionType, keys::kSettings, keys::kSelectedActionType, false, -1, nullptr},
    {Setting::DisplayTimeRemaining, keys::kSettings, keys::kDisplayTimeRemaining, false, 1, nullptr},
    {Setting::ResumeOption, keys::kSettings, keys::kResumeOption, false, 0, nullptr},
    {Setting::ResumeHours, keys::kSettings, keys::kResumeHours, false, 0, nullptr},
    {Setting::ResumeMins, keys::kSettings, keys::kResumeMins, false, 1, nullptr},
    {Setting::RememberLocation, keys::kSettings, keys::kRememberLocation, false, 0, nullptr},
    {Setting::StartWithSession, keys::kSettings, keys::kStartWithSession, false, 0, nullptr},
    {Setting::ConfirmationDuration, keys::kSettings, keys::kConfirmationDuration, false, 15, nullptr},
    {Setting::WavFile, keys::kSettings, keys::kWavFile, true, 0, ""},
    {Setting::RunWav, keys::kSettings, keys::kRunWav, false, 0, nullptr},
    {Setting::HomePage, keys::kSettings, keys::kHomePage, true, 0, "https://quillmere.example.org/"},
    {Setting::FeedbackAddress, keys::kSettings, keys::kFeedbackAddress, true, 0, "feedback@quillmere.example.org"},
    {Setting::SupportAddress, keys::kSettings, keys::kSupportAddress, true, 0, "support@quillmere.example.org"},
    {Setting::WindowPlacement, keys::kWindowState, keys::kWindowPlacement, true, 0, ""},
    {Setting::TipStartUp, keys::kTip, keys::kTipStartUp, false, 0, nullptr},
    {Setting::TipFilePos, keys::kTip, keys::kTipFilePos, false, 0, nullptr},
    {Setting::TipTimeStamp, keys::kTip, keys::kTipTimeStamp, true, 0, ""},
    {Setting::CloseIEWindowsKey, keys::kSettings, "Close IE Windows Key", false, 0, nullptr},
    {Setting::CloseIEWindowsMod, keys::kSettings, "Close IE Windows Mod", false, 0, nullptr},
    {Setting::ToggleUseProxyKey, keys::kSettings, "Toggle Use Proxy Key", false, 0, nullptr},
    {Setting::ToggleUseProxyMod, keys::kSettings, "Toggle Use Proxy Mod", false, 0, nullptr},
    {Setting::HangUpModemKey, keys::kSettings, "HangUp Modem Key", false, 0, nullptr},
    {Setting::HangUpModemMod, keys::kSettings, "HangUp Modem Mod", false, 0, nullptr},
    {Setting::HibernateComputerKey, keys::kSettings, "Hibernate Computer Key", false, 0, nullptr},
    {Setting::HibernateComputerMod, keys::kSettings, "Hibernate Computer Mod", false, 0, nullptr},
    {Setting::StandByComputerKey, keys::kSettings, "StandBy Computer Key", false, 0, nullptr},
    {Setting::StandByComputerMod, keys::kSettings, "StandBy Computer Mod", false, 0, nullptr},
    {Setting::TurnOffMonitorKey, keys::kSettings, "Turn Off Monitor Key", false, 0, nullptr},
    {Setting::TurnOffMonitorMod, keys::kSettings, "Turn Off Monitor Mod", false, 0, nullptr},
    {Setting::LogOffCurrentUserBruteKey, keys::kSettings, "Log Off Current User (Brute) Key", false, 0, nullptr},
    {Setting::LogOffCurrentUserBruteMod, keys::kSettings, "Log Off Current User (Brute) Mod", false, 0, nullptr},
    {Setting::LogOffCurrentUserKey, keys::kSettings, "Log Off Current User Key", false, 0, nullptr},
    {Setting::LogOffCurrentUserMod, keys::kSettings, "Log Off Current User Mod", false, 0, nullptr},
    {Setting::RestartComputerBruteKey, keys::kSettings, "Restart Computer (Brute) Key", false, 0, nullptr},
    {Setting::RestartComputerBruteMod, keys::kSettings, "Restart Computer (Brute) Mod", false, 0, nullptr},
    {Setting::RestartComputerKey, keys::kSettings, "Restart Computer Key", false, 0, nullptr},
    {Setting::RestartComputerMod, keys::kSettings, "Restart Computer Mod", false, 0, nullptr},
    {Setting::ShutDownComputerBruteKey, keys::kSettings, "ShutDown Computer (Brute) Key", false, 0, nullptr},
    {Setting::ShutDownComputerBruteMod, keys::kSettings, "ShutDown Computer (Brute) Mod", false, 0, nullptr},
    {Setting::ShutDownComputerKey, keys::kSettings, "ShutDown Computer Key", false, 0, nullptr},
    {Setting::ShutDownComputerMod, keys::kSettings, "ShutDown Computer Mod", false, 0, nullptr},
};

constexpr const SettingInfo& InfoOf(Setting id) { return kSettingTable[static_cast<std::size_t>(id)]; }

// The skip-day settings, Sunday first.
constexpr Setting SkipDay(std::size_t weekday) {
    return static_cast<Setting>(static_cast<int>(Setting::SkipSun) + static_cast<int>(weekday));
}

namespace detail {
// Whether text is head followed by tail, character for character.
constexpr bool IsJoined(const char* text, const char* head, const char* tail) {
    for (; *head; ++head, ++text) {
        if (*text != *head)
            return false;
    }
    for (; *tail; ++tail, ++text) {
        if (*text != *tail)
            return false;
    }
    return *text == '\0';
}

constexpr bool TableInOrder() {
    std::size_t i = 0;
    for (const SettingInfo& row : kSettingTable) {
        if (static_cast<std::size_t>(row.id) != i++ || (row.isText != (row.text != nullptr)))
            return false;
    }
    return true;
}

// The registry compares names without regard to case.
constexpr bool SameName(const char* a, const char* b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (; *a && lower(*a) == lower(*b); ++a, ++b) {
    }
    return *a == *b;
}

// Two rows under one name would read and write each other's value; a row without a name
// would be refused by the stores.
constexpr bool EveryRowNamedOnce() {
    for (const SettingInfo& row : kSettingTable) {
        if (!row.section || !*row.section || !row.entry || !*row.entry)
            return false;
        for (const SettingInfo& other : kSettingTable) {
            if (&other != &row && SameName(row.section, other.section) && SameName(row.entry, other.entry))
                return false;
        }
    }
    return true;
}
}  // namespace detail
static_assert(detail::TableInOrder(), "kSettingTable must list every Setting in order, a text default for text");
static_assert(static_cast<std::size_t>(Setting::ShutDownComputerMod) + 1 ==
                  sizeof kSettingTable / sizeof kSettingTable[0],
              "kSettingTable must have one row per Setting");
static_assert(detail::EveryRowNamedOnce(), "every row of kSettingTable needs a section and an entry of its own");

}  // namespace quillmere
