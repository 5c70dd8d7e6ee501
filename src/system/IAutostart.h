#pragma once

#include <string>
#include <system_error>

namespace quillmere {

// The system's list of programs started when the user logs on, as far as it concerns us:
// one entry that starts this program in the notification area.
class IAutostart {
public:
    virtual ~IAutostart() = default;
    // Whether the entry exists, is in force and starts the program at this path.
    virtual bool IsEnabled(const std::string& programPath) const = 0;
    // Writes the entry that starts the program at this path; nothing on success.
    virtual std::error_code Enable(const std::string& programPath) = 0;
    // Removes our entry and nothing else; an entry already gone is a success.
    virtual std::error_code Disable() = 0;
};

}  // namespace quillmere
