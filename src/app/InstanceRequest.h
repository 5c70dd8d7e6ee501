#pragma once

#include <optional>
#include <string>

#include "engine/ActionResult.h"

namespace quillmere {

// One request line to the running copy, as the single-instance channel receives it.
struct InstanceRequest {
    enum class Kind { Show, Daily, Run };
    Kind kind = Kind::Show;
    unsigned code = 0;
};

// Reads a whole request line, its LF included: "show\n", "daily\n" or "run <code>\n" with the
// code as one to ten decimal digits of at most 4294967295. Anything else is no request.
std::optional<InstanceRequest> ParseInstanceRequest(const std::string& line);

// The running copy's answer to a run request, one line each: "wait\n" while it works on it,
// then "done\n", "cancelled\n" or "refused <reason>\n", the reason in printable ASCII with
// "%" and every other byte written as %XX.
struct RunAnswer {
    enum class Kind { Wait, Final };
    Kind kind = Kind::Wait;
    ActionResult result;  // Final: what became of the action
};
std::string FormatRunAnswer(const ActionResult& result);
// A whole answer line, its LF included; nothing for a line that is not one.
std::optional<RunAnswer> ParseRunAnswer(const std::string& line);

// The same as a number, for a channel that carries only that (the Windows program's sent
// message). 0 is the answer of a copy that tells nothing, and counts as carried out.
unsigned RunAnswerCode(const ActionResult& result);
ActionResult ActionResultFromCode(unsigned code);

}  // namespace quillmere
