#include "platform/linux/DesktopEntryText.h"

#include <cstring>

namespace quillmere {
namespace desktopentry {

std::string ExecArgument(const std::string& argument) {
    // The characters that make an argument need quoting.
    static constexpr char kReserved[] = " \t\n\"'\\><~|&;$*?#()`";
    const bool quote =
        argument.empty() || argument.find_first_of(std::string(kReserved, sizeof kReserved - 1)) != std::string::npos;
    std::string out;
    if (quote)
        out += '"';
    for (const char c : argument) {
        if (quote && std::strchr("\"`$\\", c))
            out += '\\';
        if (c == '%')
            out += '%';
        out += c;
    }
    if (quote)
        out += '"';
    return out;
}

std::string KeyValue(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case ' ': out += i == 0 ? "\\s" : " "; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace desktopentry

std::string DesktopEntryText(const DesktopShortcut& shortcut, const std::string& iconPath) {
    using desktopentry::ExecArgument;
    using desktopentry::KeyValue;
    std::string text = "[Desktop Entry]\n";
    text += "Version=1.0\n";
    text += "Type=Application\n";
    text += "Name=" + KeyValue(shortcut.name) + "\n";
    text += "Comment=" + KeyValue(shortcut.description) + "\n";
    text += "Exec=" + KeyValue(ExecArgument(shortcut.target) + " " + ExecArgument(std::to_string(shortcut.argument))) +
            "\n";
    if (!iconPath.empty())
        text += "Icon=" + KeyValue(iconPath) + "\n";
    text += "Terminal=false\n";
    return text;
}

}  // namespace quillmere
