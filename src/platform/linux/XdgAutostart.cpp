#include "platform/linux/XdgAutostart.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "frame/AutostartToggle.h"
#include "platform/linux/DesktopEntryText.h"
#include "settings/FileSaver.h"
#include "system/IFileSystem.h"

namespace quillmere {
namespace {

std::string AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

std::string Trimmed(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return std::string();
    return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

// Whether the main group of the entry says Hidden=true.
bool IsHidden(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    bool inMainGroup = false;
    while (std::getline(lines, line)) {
        line = Trimmed(line);
        if (!line.empty() && line.front() == '[') {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const auto equals = line.find('=');
        if (inMainGroup && equals != std::string::npos && Trimmed(line.substr(0, equals)) == "Hidden")
            return Trimmed(line.substr(equals + 1)) == "true";
    }
    return false;
}

}  // namespace

CXdgAutostart::CXdgAutostart(const IFileSystem& files) : files_(files) {}

std::string CXdgAutostart::EntryPath() {
    std::string config = AbsoluteVariable("XDG_CONFIG_HOME");
    if (config.empty()) {
        const std::string home = AbsoluteVariable("HOME");
        if (home.empty())
            return std::string();
        config = home + "/.config";
    }
    return config + "/autostart/" + kDesktopId + ".desktop";
}

std::string CXdgAutostart::EntryText(const std::string& programPath) {
    using desktopentry::ExecArgument;
    using desktopentry::KeyValue;
    std::string text = "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Name=Quillmere\n";
    text += "Exec=" + KeyValue(ExecArgument(programPath) + " " + ExecArgument(CAutostartToggle::kArgument)) + "\n";
    text += std::string("Icon=") + kDesktopId + "\n";
    text += "Terminal=false\n";
    text += "X-GNOME-Autostart-enabled=true\n";
    return text;
}

bool CXdgAutostart::IsEnabled(const std::string& /*programPath*/) const {
    const std::string path = EntryPath();
    std::string text;
    return !path.empty() && !files_.ReadFile(path, text) && !IsHidden(text);
}

std::error_code CXdgAutostart::Enable(const std::string& programPath) {
    const std::string path = EntryPath();
    if (path.empty())
        return std::make_error_code(std::errc::no_such_file_or_directory);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec)
        return ec;
    return CFileSaver(files_).Save(path, EntryText(programPath));
}

std::error_code CXdgAutostart::Disable() {
    const std::string path = EntryPath();
    if (path.empty() || ::unlink(path.c_str()) == 0 || errno == ENOENT)
        return std::error_code();
    return std::error_code(errno, std::generic_category());
}

}  // namespace quillmere
