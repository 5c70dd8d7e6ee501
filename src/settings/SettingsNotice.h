#pragma once

#include <string>
#include <system_error>

namespace quillmere {

// What the user and the log are told, once, of a settings store that cannot be used
// (ISettingsStore::Check): where it is and why, and that the program runs on its defaults.
namespace settings_notice {

// One line, for the action log and for standard error.
std::string LogLine(const std::string& location, const std::error_code& why);
// The message box's text.
std::string Message(const std::string& location, const std::error_code& why);

}  // namespace settings_notice
}  // namespace quillmere
