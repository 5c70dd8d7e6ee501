#include "app/InstanceRequest.h"

#include <algorithm>

namespace quillmere {

std::optional<InstanceRequest> ParseInstanceRequest(const std::string& line) {
    if (line == "show\n")
        return InstanceRequest{InstanceRequest::Kind::Show, 0};
    if (line == "daily\n")
        return InstanceRequest{InstanceRequest::Kind::Daily, 0};
    const std::string prefix = "run ";
    if (line.size() < prefix.size() + 1 || line.compare(0, prefix.size(), prefix) != 0 || line.back() != '\n')
        return std::nullopt;
    const std::string digits = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    if (digits.empty() || digits.size() > 10 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    unsigned long long value = 0;
    for (char c : digits)
        value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > 0xFFFFFFFFull)
        return std::nullopt;
    return InstanceRequest{InstanceRequest::Kind::Run, static_cast<unsigned>(value)};
}

}  // namespace quillmere
