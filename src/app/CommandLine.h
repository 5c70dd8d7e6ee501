#pragma once

#include <string>

namespace quillmere {

class IInstanceChannel;

// What one start of the program was asked to do.
struct CommandLineRequest {
    enum class Kind { Plain, Silent, DailyActions, RunCode };

    Kind kind = Kind::Plain;
    bool startHidden = false;
    bool openDailyActions = false;
    int code = -1;
};

// The arguments after the program's name (argv[0]), joined by single spaces.
std::string JoinArguments(int argc, const char* const* argv);

// Removes every copy of the program's own path (case significant), every double quote,
// and the white space at both ends.
std::string ReduceCommandLine(const std::string& commandLine, const std::string& programPath);

// Reads the argument text: ":silent" wins over ":dailyaction"; anything else is a code.
CommandLineRequest ReadCommandLine(const std::string& argumentText);

// The text read as a decimal integer the way the C library's atoi does: leading white
// space, an optional sign, digits up to the first non-digit; 0 without digits. Values
// beyond the int range stop at its ends.
int ReadDecimalCode(const std::string& text);

// What became of a start's request.
enum class HandOff {
    NoRunningCopy,  // this start goes on as the running copy
    Delivered,      // the running copy took it (and, for a code, carried it out)
    Failed,         // a running copy is there but did not take it or did not finish it
    Refused,        // the running copy ran the code, and the system or the desktop refused it
    Cancelled,      // the running copy ran the code, and the user stopped it in its countdown
};

struct HandOffResult {
    HandOff handOff = HandOff::NoRunningCopy;
    // Refused: the running copy's words on why, where the channel carries them.
    std::string reason;
};

// Hands the request to a running copy, if there is one.
HandOffResult DeliverToRunningCopy(const CommandLineRequest& request, IInstanceChannel& channel);

// The exit status of a start that handed its request on: 0 done, 1 not carried out (the
// copy was not reached, went away or stopped answering), 2 refused, 3 cancelled by the user.
namespace exitstatus {
inline constexpr int kDone = 0;
inline constexpr int kNotCarriedOut = 1;
inline constexpr int kRefused = 2;
inline constexpr int kCancelled = 3;
}  // namespace exitstatus
int HandOffExitStatus(HandOff handOff);
// The line such a start writes on standard error for a refused or cancelled action; empty
// otherwise (the channel says itself why a request was not carried out).
std::string HandOffErrorLine(const HandOffResult& result);

}  // namespace quillmere
