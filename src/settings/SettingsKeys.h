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
};

constexpr const SettingInfo& InfoOf(Setting id) { return kSettingTable[static_cast<std::size_t>(id)]; }

// The skip-day settings, Sunday first.
constexpr Setting SkipDay(std::size_t weekday) {
    return static_cast<Setting>(static_cast<int>(Setting::SkipSun) + static_cast<int>(weekday));
}

namespace detail {
constexpr bool TableInOrder() {
    std::size_t i = 0;
    for (const SettingInfo& row : kSettingTable) {
        if (static_cast<std::size_t>(row.id) != i++ || (row.isText != (row.text != nullptr)))
            return false;
    }
    return true;
}
}  // namespace detail
static_assert(detail::TableInOrder(), "kSettingTable must list every Setting in order, a text default for text");
static_assert(static_cast<std::size_t>(Setting::TipTimeStamp) + 1 == sizeof kSettingTable / sizeof kSettingTable[0],
              "kSettingTable must have one row per Setting");

}  // namespace quillmere
