#include "settings/SettingsNotice.h"

namespace quillmere::settings_notice {

std::string LogLine(const std::string& location, const std::error_code& why) {
    return "The settings file " + location + " could not be read (" + why.message() +
           "); the default settings are used and the file is left as it is";
}

std::string Message(const std::string& location, const std::error_code& why) {
    std::string reason = why.message();
    if (!reason.empty() && reason.back() != '.')
        reason += '.';
    return "The settings could not be read from\n" + location + "\n" + reason +
           "\nQuillmere runs on its default settings and leaves the file as it is: while it stays so, settings "
           "that change are not kept.";
}

}  // namespace quillmere::settings_notice
