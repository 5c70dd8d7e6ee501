#pragma once

#include <string>
#include <utility>

#include "system/IAutostart.h"

namespace quillmere {

// Our value "Quillmere" under the current user's Run key: the quoted program path and the
// argument, as REG_SZ. A value of that name that starts another program is not ours.
class CRunKeyAutostart : public IAutostart {
public:
    static constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    static constexpr const char* kValueName = "Quillmere";

    // Tests name a key of their own: a value left in the real Run key would start the
    // program with the next session of the prefix.
    explicit CRunKeyAutostart(std::string runKey = kRunKey) : runKey_(std::move(runKey)) {}

    bool IsEnabled(const std::string& programPath) const override;
    std::error_code Enable(const std::string& programPath) override;
    std::error_code Disable() override;

    // The command the value holds for the program at this path.
    static std::string CommandFor(const std::string& programPath);
    // The program a command starts: the quoted first part, else up to the first space.
    static std::string ProgramOf(const std::string& command);

private:
    std::string runKey_;
};

}  // namespace quillmere
