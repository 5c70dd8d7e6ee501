#include "engine/MessageLine.h"

namespace quillmere {

std::string MessageLine(const std::string& text, std::size_t maxBytes) {
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        line += byte < 0x20 || byte == 0x7f ? ' ' : c;
    }
    const std::size_t begin = line.find_first_not_of(' ');
    if (begin == std::string::npos)
        return {};
    line = line.substr(begin, line.find_last_not_of(' ') - begin + 1);
    if (line.size() <= maxBytes)
        return line;
    std::size_t cut = maxBytes;
    // Not inside a character of several bytes.
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
        --cut;
    return line.substr(0, cut) + "...";
}

}  // namespace quillmere
