#include "frame/WindowPlacementText.h"

#include <climits>
#include <cstdio>

namespace quillmere {
namespace {

// The white space that scanf's %d skips in the C locale.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One %d at pos; moves pos past it. False when no number starts there or it overflows.
bool ReadInt(const std::string& text, std::size_t& pos, int& value) {
    while (pos < text.size() && IsSpace(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    if (pos >= text.size() || !IsDigit(text[pos]))
        return false;
    // The magnitude may reach one more than INT_MAX when the number is negative.
    long long magnitude = 0;
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
        magnitude = magnitude * 10 + (text[pos] - '0');
        if (magnitude > limit)
            return false;
    }
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

}  // namespace

std::string CWindowPlacementText::Format(const Values& v) {
    char text[6 * 12 + 1];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d,%d,%d", v.left, v.top, v.right, v.bottom, v.showCommand, v.flags);
    return text;
}

std::optional<CWindowPlacementText::Values> CWindowPlacementText::Parse(const std::string& text) {
    Values v;
    int* const fields[] = {&v.left, &v.top, &v.right, &v.bottom, &v.showCommand, &v.flags};
    std::size_t pos = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        if (i > 0) {
            if (pos >= text.size() || text[pos] != ',')
                return std::nullopt;
            ++pos;
        }
        if (!ReadInt(text, pos, *fields[i]))
            return std::nullopt;
    }
    return v;
}

}  // namespace quillmere
