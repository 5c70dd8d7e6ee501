#include "accessories/Tip.h"

#include <cctype>
#include <climits>

#include "accessories/TipTexts.h"

namespace quillmere {
namespace {

// The decimal number at the start of the text, 0 when there is none.
int LeadingNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX)
            return 0;
    }
    return static_cast<int>(negative ? -value : value);
}

}  // namespace

Tip Tip::FromLine(const std::string& line) {
    Tip tip;
    tip.header = tips::texts::kDefaultHeader;

    const std::size_t first = line.find('\t');
    tip.text = line.substr(0, first);
    if (first == std::string::npos)
        return tip;

    const std::string rest = line.substr(first + 1);
    const std::size_t second = rest.find('\t');
    if (second == std::string::npos) {
        tip.header = rest;
        return tip;
    }
    if (second > 0)
        tip.header = rest.substr(0, second);

    const std::string tail = rest.substr(second + 1);
    const std::size_t third = tail.find('\t');
    tip.footer = tail.substr(0, third);
    if (third != std::string::npos)
        tip.helpTopic = LeadingNumber(tail.substr(third + 1));
    return tip;
}

}  // namespace quillmere
