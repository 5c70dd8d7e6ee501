#pragma once

namespace quillmere::keys {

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
inline constexpr const char* kConfirmationDuration = "CDlgConfirmationDuration";
inline constexpr const char* kWavFile = "WavFile";
inline constexpr const char* kRunWav = "RunWav";
inline constexpr const char* kWindowPlacement = "WindowPlacement";
inline constexpr const char* kTipStartUp = "StartUp";
inline constexpr const char* kTipFilePos = "FilePos";
inline constexpr const char* kTipTimeStamp = "TimeStamp";

inline constexpr const char* kHomePage = "Product Home Page";
inline constexpr const char* kFeedbackAddress = "Feedback Address";

inline constexpr int kDefaultConfirmationDuration = 15;
inline constexpr const char* kDefaultHomePage = "https://quillmere.example.org/";
inline constexpr const char* kDefaultFeedbackAddress = "feedback@quillmere.example.org";

}  // namespace quillmere::keys
