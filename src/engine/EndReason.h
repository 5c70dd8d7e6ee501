#pragma once

#include <string>

namespace quillmere {

// The log's line that says why the program ends, written just before its closing line
// ("Quillmere Closing..."), or alone when the program ends at once without its closing
// steps: an end that nobody remembers asking for can then be traced to its cause.
namespace end_reason {

// File > Exit, and the tray menu's Exit.
std::string ExitCommand();
std::string TrayExit();
// The desktop session ends (the session manager, or Windows, says so).
std::string SessionEnd();
// A request of the system to end, in its own words: "SIGTERM from process 1234 (kill)".
std::string Requested(const std::string& who);
// The same request when the program could not take it up in time (it was stuck): it then
// ends at once, without its closing steps.
std::string Unanswered(const std::string& who, int seconds);
// The window system's connection broke (the X server went away, or dropped the program).
std::string DisplayLost();
// The window system asked the program to quit, or ended its event loop, for a reason of
// its own.
std::string QuitRequested();
std::string LoopEnded(const std::string& how);
// A failure the program cannot go on after; it ends at once.
std::string Fatal(const std::string& what);

}  // namespace end_reason
}  // namespace quillmere
