/*
 * Translates between the single-instance channel's text lines and their structs, in both
 * directions. A request written by FormatRunRequest is read back by ParseInstanceRequest and held
 * against the clock by ComesTooLate; the result of the action then travels back through
 * FormatRunAnswer and ParseRunAnswer, or as a bare number through the pair of code functions. The
 * two parsers take a whole line with its LF and give nothing for a line that departs from the
 * form. The functions keep no state between calls.
 */
#include "system/InstanceRequest.h"

#include <algorithm>
#include <cstdio>

namespace quillmere {

namespace {

bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Decimal digits of at most maxDigits whose value is at most maxValue.
std::optional<std::uint64_t> ReadNumber(const std::string& digits, std::size_t maxDigits, std::uint64_t maxValue) {
    // An empty field fails here too, so "run \n" is no request.
    if (!AllDigits(digits) || digits.size() > maxDigits)
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, so value cannot wrap even when maxValue is the largest 64-bit
        // number. With a limit of 4294967295 and 429496729 read so far, a next digit 5 passes
        // (4294967290 / 10 = 429496729), while 6 is refused because the quotient drops to
        // 429496728.
        if (value > (maxValue - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

std::optional<InstanceRequest> ParseInstanceRequest(const std::string& line) {
    if (line == "show\n")
        return InstanceRequest{InstanceRequest::Kind::Show, 0, std::nullopt};
    if (line == "daily\n")
        return InstanceRequest{InstanceRequest::Kind::Daily, 0, std::nullopt};
    const std::string prefix = "run ";
    if (line.size() < prefix.size() + 1 || line.compare(0, prefix.size(), prefix) != 0 || line.back() != '\n')
        return std::nullopt;
    // Cuts off the prefix and the LF: "run 7 900\n" has 10 characters, so 5 are taken from
    // position 4, giving "7 900".
    const std::string fields = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    const std::size_t space = fields.find(' ');
    // Without a space, find returns npos and substr takes the whole rest as the code.
    const std::optional<std::uint64_t> code = ReadNumber(fields.substr(0, space), 10, 0xFFFFFFFFull);
    if (!code)
        return std::nullopt;
    InstanceRequest request{InstanceRequest::Kind::Run, static_cast<unsigned>(*code), std::nullopt};
    if (space != std::string::npos) {
        // A trailing space leaves an empty field and a second space a non-digit, so both make the
        // line no request.
        request.giveUpAt = ReadNumber(fields.substr(space + 1), 20, UINT64_MAX);
        if (!request.giveUpAt)
            return std::nullopt;
    }
    return request;
}

std::string FormatRunRequest(unsigned code, std::optional<std::uint64_t> giveUpAt) {
    std::string line = "run " + std::to_string(code);
    if (giveUpAt)
        line += " " + std::to_string(*giveUpAt);
    return line + "\n";
}

// With giveUpAt 10000, a request read at 9749 is in time (9999) and one read at 9750 is too late.
// Show, Daily and a run without a moment are not dropped.
bool ComesTooLate(const InstanceRequest& request, std::uint64_t nowMs) {
    return request.kind == InstanceRequest::Kind::Run && request.giveUpAt &&
           nowMs + kGiveUpMarginMs >= *request.giveUpAt;
}

std::string DroppedRequestLogLine(unsigned code) {
    return "Request To Run " + std::to_string(code) + "\tDropped\tThe start that asked for it had given up waiting";
}

namespace {

constexpr const char* kRefusedPrefix = "refused ";

// Lower-case digits give -1, as the writer's %02X produces capitals.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string FormatRunAnswer(const ActionResult& result) {
    switch (result.outcome) {
    case ActionResult::Outcome::Done: return "done\n";
    case ActionResult::Outcome::Cancelled: return "cancelled\n";
    case ActionResult::Outcome::Refused: break;
    }
    std::string line = kRefusedPrefix;
    for (const char c : result.reason) {
        const auto byte = static_cast<unsigned char>(c);
        // An LF in the reason becomes %0A, so it cannot end the line early, and "%" becomes %25,
        // so the reader can tell it from an escape.
        if (byte >= 0x20 && byte <= 0x7e && c != '%') {
            line += c;
        } else {
            // Room for "%", two digits and the terminating NUL.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            line += escaped;
        }
    }
    return line + "\n";
}

std::optional<RunAnswer> ParseRunAnswer(const std::string& line) {
    if (line == "wait\n")
        return RunAnswer{RunAnswer::Kind::Wait, {}};
    if (line == "done\n")
        return RunAnswer{RunAnswer::Kind::Final, {}};
    if (line == "cancelled\n")
        return RunAnswer{RunAnswer::Kind::Final, ActionResult::Cancelled()};
    if (line == kDroppedAnswer)
        return RunAnswer{RunAnswer::Kind::Dropped, {}};
    const std::string prefix = kRefusedPrefix;
    if (line.size() < prefix.size() + 1 || line.compare(0, prefix.size(), prefix) != 0 || line.back() != '\n')
        return std::nullopt;
    const std::string text = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    std::string reason;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it
        // is unsigned they fail the second.
        if (c < 0x20 || c > 0x7e)
            return std::nullopt;
        if (c != '%') {
            reason += c;
            continue;
        }
        // Both digits must lie inside the text: "%4" at its end yields -1 and the line is refused.
        // "%0A" gives 0 * 16 + 10, the LF again.
        const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0)
            return std::nullopt;
        reason += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return RunAnswer{RunAnswer::Kind::Final, ActionResult::Refused(reason)};
}

unsigned RunAnswerCode(const ActionResult& result) {
    switch (result.outcome) {
    case ActionResult::Outcome::Done: return 1;
    case ActionResult::Outcome::Cancelled: return 2;
    case ActionResult::Outcome::Refused: return 3;
    }
    return 1;
}

// The number has no room for a reason, so 3 gives a refusal with an empty one. kDroppedAnswerCode
// falls to the default like 0 and 1, so a caller has to pick it out beforehand.
ActionResult ActionResultFromCode(unsigned code) {
    switch (code) {
    case 2: return ActionResult::Cancelled();
    case 3: return ActionResult::Refused({});
    default: return {};
    }
}

}  // namespace quillmere
