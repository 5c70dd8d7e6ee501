#pragma once

#include <string>

namespace quillmere {

// The number that names an action everywhere: the schedule file, the command line,
// desktop shortcuts, the run-action request, hot keys and daily actions.
using ActionCode = int;

namespace action {
constexpr ActionCode None = -1;
constexpr ActionCode ShutDown = 1;
constexpr ActionCode ShutDownBrute = 2;
constexpr ActionCode LogOff = 3;
constexpr ActionCode LogOffBrute = 4;
constexpr ActionCode Restart = 5;
constexpr ActionCode RestartBrute = 6;
constexpr ActionCode CloseIEWindows = 7;
constexpr ActionCode ToggleProxy = 8;
constexpr ActionCode MonitorOff = 9;
constexpr ActionCode StandBy = 10;
constexpr ActionCode Hibernate = 11;
constexpr ActionCode HangUpModem = 12;
constexpr ActionCode HibernateAndResume = 13;
constexpr ActionCode MonitorOn = 14;
constexpr ActionCode CloseBrowsers = 15;
constexpr ActionCode StartScreenSaver = 16;
constexpr ActionCode StopScreenSaver = 17;
constexpr ActionCode ResumeComputer = 18;  // daily actions only: arms the wake timer

// Codes of 1000 and more mean the same action without the confirmation dialog.
constexpr ActionCode WithoutConfirmation = 1000;
}  // namespace action

// The engine's name of an action: written in log lines and shown in the confirmation
// dialog. Empty for codes that have none.
std::string EngineActionName(ActionCode code);

}  // namespace quillmere
