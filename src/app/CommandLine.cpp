#include "app/CommandLine.h"

#include <climits>

#include "settings/AppTitle.h"
#include "system/IInstanceChannel.h"

namespace quillmere {

std::string JoinArguments(int argc, const char* const* argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            text += ' ';
        text += argv[i];
    }
    return text;
}
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

std::string ReduceCommandLine(const std::string& commandLine, const std::string& programPath) {
    std::string text = commandLine;
    if (!programPath.empty()) {
        std::string::size_type at;
        while ((at = text.find(programPath)) != std::string::npos)
            text.erase(at, programPath.size());
    }
    std::string unquoted;
    unquoted.reserve(text.size());
    for (char c : text) {
        if (c != '"')
            unquoted += c;
    }
    std::string::size_type begin = 0;
    std::string::size_type end = unquoted.size();
    while (begin < end && IsSpace(unquoted[begin]))
        ++begin;
    while (end > begin && IsSpace(unquoted[end - 1]))
        --end;
    return unquoted.substr(begin, end - begin);
}

int ReadDecimalCode(const std::string& text) {
    std::string::size_type i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

CommandLineRequest ReadCommandLine(const std::string& argumentText) {
    CommandLineRequest request;
    if (argumentText.empty())
        return request;
    request.startHidden = true;
    if (argumentText.find(":silent") != std::string::npos) {
        request.kind = CommandLineRequest::Kind::Silent;
    } else if (argumentText.find(":dailyaction") != std::string::npos) {
        request.kind = CommandLineRequest::Kind::DailyActions;
        request.openDailyActions = true;
    } else {
        request.kind = CommandLineRequest::Kind::RunCode;
        request.code = ReadDecimalCode(argumentText);
    }
    return request;
}

HandOffResult DeliverToRunningCopy(const CommandLineRequest& request, IInstanceChannel& channel) {
    switch (channel.FindRunningCopy()) {
    case RunningCopy::Absent: return {HandOff::NoRunningCopy, {}};
    case RunningCopy::Unreachable: return {HandOff::Failed, {}};
    case RunningCopy::Found: break;
    }
    switch (request.kind) {
    case CommandLineRequest::Kind::Plain: channel.ShowRunningCopy(); break;
    case CommandLineRequest::Kind::Silent: break;
    case CommandLineRequest::Kind::DailyActions: channel.PostDailyActions(); break;
    case CommandLineRequest::Kind::RunCode: {
        const std::optional<ActionResult> result = channel.SendRunAction(request.code);
        if (!result)
            return {HandOff::Failed, {}};
        switch (result->outcome) {
        case ActionResult::Outcome::Done: break;
        case ActionResult::Outcome::Cancelled: return {HandOff::Cancelled, {}};
        case ActionResult::Outcome::Refused: return {HandOff::Refused, result->reason};
        }
        break;
    }
    }
    return {HandOff::Delivered, {}};
}

int HandOffExitStatus(HandOff handOff) {
    switch (handOff) {
    case HandOff::NoRunningCopy:
    case HandOff::Delivered: return exitstatus::kDone;
    case HandOff::Failed: return exitstatus::kNotCarriedOut;
    case HandOff::Refused: return exitstatus::kRefused;
    case HandOff::Cancelled: return exitstatus::kCancelled;
    }
    return exitstatus::kNotCarriedOut;
}

std::string HandOffErrorLine(const HandOffResult& result) {
    const std::string head = std::string(kAppTitle) + ": ";
    switch (result.handOff) {
    case HandOff::Refused:
        return head +
               "the action was refused: " + (result.reason.empty() ? "the running copy's log says why" : result.reason);
    case HandOff::Cancelled: return head + "the action was cancelled in the running copy";
    default: return {};
    }
}

}  // namespace quillmere
