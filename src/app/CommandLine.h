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
};

// Hands the request to a running copy, if there is one.
HandOff DeliverToRunningCopy(const CommandLineRequest& request, IInstanceChannel& channel);

}  // namespace quillmere
