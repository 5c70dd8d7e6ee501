#pragma once

#include <optional>
#include <string>

namespace quillmere {

// One request line to the running copy, as the single-instance channel receives it.
struct InstanceRequest {
    enum class Kind { Show, Daily, Run };
    Kind kind = Kind::Show;
    unsigned code = 0;
};

// Reads a whole request line, its LF included: "show\n", "daily\n" or "run <code>\n" with the
// code as one to ten decimal digits of at most 4294967295. Anything else is no request.
std::optional<InstanceRequest> ParseInstanceRequest(const std::string& line);

}  // namespace quillmere
