#pragma once

#include <string>

namespace quillmere {

// One tip as the dialog shows it.
struct Tip {
    std::string text;
    std::string header;
    std::string footer;
    // 0 when the tip names no help topic.
    int helpTopic = 0;

    // A tip line: the tip text, then optionally the header, the footer and a decimal help
    // topic, separated by TABs. An empty or missing header keeps the default one.
    static Tip FromLine(const std::string& line);

    bool operator==(const Tip& other) const {
        return text == other.text && header == other.header && footer == other.footer && helpTopic == other.helpTopic;
    }
};

}  // namespace quillmere
