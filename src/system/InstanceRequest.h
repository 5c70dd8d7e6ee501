#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "system/ActionResult.h"

namespace quillmere {

// One request line to the running copy, as the single-instance channel receives it.
struct InstanceRequest {
    enum class Kind { Show, Daily, Run };
    Kind kind = Kind::Show;
    unsigned code = 0;
    // Run: the moment the sender gives up waiting unless it has heard from the running copy
    // by then, in milliseconds of the machine's monotonic clock (the same for every process
    // of the machine, and stopped while it sleeps). None from a sender that does not say.
    std::optional<std::uint64_t> giveUpAt;
};

// Reads a whole request line, its LF included: "show\n", "daily\n", "run <code>\n" or
// "run <code> <giveUpAt>\n" with the code as one to ten decimal digits of at most 4294967295
// and the moment as one to twenty of at most 2^64 - 1. Anything else is no request.
std::optional<InstanceRequest> ParseInstanceRequest(const std::string& line);
std::string FormatRunRequest(unsigned code, std::optional<std::uint64_t> giveUpAt);

// How long before its sender's moment a run request still counts as in time: the running
// copy's first answer must reach the sender before it gives up.
inline constexpr std::uint64_t kGiveUpMarginMs = 250;
// Whether the running copy, reading the request now (same clock), comes too late for its
// sender, which has given up on it or is about to: the request is dropped, not run.
bool ComesTooLate(const InstanceRequest& request, std::uint64_t nowMs);
// The log's line for a request dropped so.
std::string DroppedRequestLogLine(unsigned code);

// The running copy's answer to a run request, one line each: "wait\n" while it works on it
// (the first one as soon as it has read the request), then "done\n", "cancelled\n" or
// "refused <reason>\n", the reason in printable ASCII with "%" and every other byte written
// as %XX; or "dropped\n" for a request read after its sender had given up.
struct RunAnswer {
    enum class Kind { Wait, Final, Dropped };
    Kind kind = Kind::Wait;
    ActionResult result;  // Final: what became of the action
};
std::string FormatRunAnswer(const ActionResult& result);
// A whole answer line, its LF included; nothing for a line that is not one.
std::optional<RunAnswer> ParseRunAnswer(const std::string& line);

inline constexpr const char* kDroppedAnswer = "dropped\n";

// The same as a number, for a channel that carries only that (the Windows program's sent
// message). 0 is the answer of a copy that tells nothing, and counts as carried out.
unsigned RunAnswerCode(const ActionResult& result);
ActionResult ActionResultFromCode(unsigned code);
inline constexpr unsigned kDroppedAnswerCode = 4;

}  // namespace quillmere
