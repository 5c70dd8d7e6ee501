#pragma once

#include <string>

#include "engine/ActionCode.h"

namespace quillmere {

// The command line that runs an action as its hot key does, behind its countdown, for a
// desktop that binds keys to commands rather than letting programs hold them: the program,
// quoted for a shell's splitting of words where it needs it, a space and the action's code.
// A second start hands the code to the running copy.
std::string HotKeyCommand(const std::string& program, ActionCode code);
// The program as that command line gives it.
std::string ShellQuotedProgram(const std::string& program);

}  // namespace quillmere
