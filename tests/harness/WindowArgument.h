#pragma once

#include <string>
#include <vector>

namespace quillmere::test {

// The fields of a test client's window argument, LABEL:...: the text between the colons.
inline std::vector<std::string> WindowArgumentFields(const std::string& text) {
    std::vector<std::string> parts;
    std::string::size_type at = 0;
    for (;;) {
        const std::string::size_type end = text.find(':', at);
        parts.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos)
            return parts;
        at = end + 1;
    }
}

}  // namespace quillmere::test
