#pragma once

#include <string>
#include <vector>

#include "fakes/TempFolder.h"

namespace quillmere::test {

// The action log's lines (CR LF ends) without their date-time text, given the text the
// lines begin with; a line that does not begin with it stays whole.
inline std::vector<std::string> LogMessages(const std::string& logPath, const std::string& dateTimeText) {
    std::vector<std::string> out;
    const std::string log = TempFolder::Read(logPath);
    const std::string prefix = dateTimeText + " ";
    std::string::size_type at = 0;
    while (at < log.size()) {
        const auto end = log.find("\r\n", at);
        std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.compare(0, prefix.size(), prefix) == 0)
            line.erase(0, prefix.size());
        out.push_back(line);
        if (end == std::string::npos)
            break;
        at = end + 2;
    }
    return out;
}

}  // namespace quillmere::test
