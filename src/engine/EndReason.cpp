#include "engine/EndReason.h"

#include "settings/AppTitle.h"

namespace quillmere::end_reason {
namespace {

std::string Line(const std::string& why) { return std::string(kAppTitle) + " Ending: " + why; }

}  // namespace

std::string ExitCommand() { return Line("Exit chosen in the File menu"); }

std::string TrayExit() { return Line("Exit chosen in the tray menu"); }

std::string SessionEnd() { return Line("the session ends"); }

std::string Requested(const std::string& who) { return Line(who); }

std::string Unanswered(const std::string& who, int seconds) {
    return Line(who + "; the program did not take it up within " + std::to_string(seconds) +
                " seconds and ends at once, without its closing steps");
}

std::string DisplayLost() { return Line("the connection to the display was lost"); }

std::string QuitRequested() { return Line("the window system asked the program to quit"); }

std::string LoopEnded(const std::string& how) { return Line("its message loop ended (" + how + ")"); }

std::string Fatal(const std::string& what) { return Line("a fatal error (" + what + "); it ends at once"); }

}  // namespace quillmere::end_reason
