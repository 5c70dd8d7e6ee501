#pragma once

namespace quillmere::cmd {

// Command ids of the menus, accelerators, toolbar and tray menu.
inline constexpr int kReportStyle = 32771;
inline constexpr int kIcons = 32772;
inline constexpr int kSmallIcons = 32773;
inline constexpr int kCloseIEWindows = 32774;
inline constexpr int kLaunchIE = 32775;
inline constexpr int kShutDown = 32776;
inline constexpr int kToggleProxy = 32777;
inline constexpr int kShutDownBrute = 32778;
inline constexpr int kLogOff = 32779;
inline constexpr int kLogOffBrute = 32780;
inline constexpr int kRestart = 32781;
inline constexpr int kRestartBrute = 32782;
inline constexpr int kTipOfTheDay = 32784;
inline constexpr int kHomePage = 32785;
inline constexpr int kSendFeedback = 32786;
inline constexpr int kTrayShow = 32787;
inline constexpr int kTrayExit = 32788;
inline constexpr int kMonitorOff = 32789;
inline constexpr int kPowerOptions = 32792;
inline constexpr int kSystemInformationSettings = 32793;
inline constexpr int kPersonalization = 32794;
inline constexpr int kAdminTools = 32795;
inline constexpr int kScreenSaverSettings = 32796;
inline constexpr int kDisplaySettings = 32797;
inline constexpr int kDesktopBackground = 32798;
inline constexpr int kDesktopShortcut = 32799;
inline constexpr int kGetMore = 32800;
inline constexpr int kNewScheduledAction = 32801;
inline constexpr int kStandBy = 32802;
inline constexpr int kHibernate = 32803;
inline constexpr int kDisplayTestReminder = 32804;
inline constexpr int kHangUpModem = 32805;
inline constexpr int kViewLog = 32806;
inline constexpr int kClearLog = 32807;
inline constexpr int kRefresh = 32808;
inline constexpr int kHotKeys = 32809;
inline constexpr int kDeleteAction = 32810;
inline constexpr int kEditAction = 32811;
inline constexpr int kInstalledSoftware = 32814;
inline constexpr int kSystemInformation = 32816;
inline constexpr int kDisplayConfirmation = 32819;
inline constexpr int kTimeRemaining = 32821;
inline constexpr int kDeleteAll = 32822;
inline constexpr int kHibernateAndResume = 32823;
inline constexpr int kRememberLocation = 32825;
inline constexpr int kStoredActions = 32826;
inline constexpr int kDailyActions = 32827;
inline constexpr int kCloseBrowsers = 32828;
inline constexpr int kStartScreenSaver = 32829;
inline constexpr int kStopScreenSaver = 32830;
inline constexpr int kStartWithSession = 32831;
inline constexpr int kToggleToolbar = 59392;
inline constexpr int kToggleStatusBar = 59393;
inline constexpr int kAbout = 57664;
inline constexpr int kExit = 57665;

}  // namespace quillmere::cmd
