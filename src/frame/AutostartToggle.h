#pragma once

#include <string>

namespace quillmere {

class CAppSettings;
class IAutostart;

// The "Start With Session" option of both programs: the check mark follows the system's
// entry, which is the truth; the setting only mirrors the last choice that took effect.
class CAutostartToggle {
public:
    // The argument the entry starts the program with.
    static constexpr const char* kArgument = ":silent";

    // The references outlive the toggle.
    CAutostartToggle(IAutostart& autostart, CAppSettings& settings, std::string programPath);

    bool Checked() const;
    // Writes or removes the entry. Empty on success; otherwise the warning to show, and
    // the entry and the setting stay as they were.
    std::string Toggle();

private:
    IAutostart& autostart_;
    CAppSettings& settings_;
    std::string programPath_;
};

}  // namespace quillmere
