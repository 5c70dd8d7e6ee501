/*
 * Builds the text piece by piece and leaves out zero parts, so 1 day and 5 seconds give "1 Days 5
 * Seconds ".
 */
#include "schedule/TimeRemaining.h"

#include <charconv>

namespace quillmere {
namespace {

void AppendPart(std::string& text, std::int64_t value, const char* word) {
    // A 64-bit value takes at most 20 characters with its sign, so to_chars always fits; it writes
    // no terminator.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
    text += word;
}

}  // namespace

void FormatTimeRemaining(const SpanParts& parts, std::string& text) {
    text.clear();
    if (parts.days > 0)
        AppendPart(text, parts.days, " Days ");
    if (parts.hours > 0)
        AppendPart(text, parts.hours, " Hours ");
    if (parts.minutes > 0)
        AppendPart(text, parts.minutes, " Minutes ");
    if (parts.seconds > 0)
        AppendPart(text, parts.seconds, " Seconds ");
}

}  // namespace quillmere
