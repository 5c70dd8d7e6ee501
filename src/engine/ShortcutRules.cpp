#include "engine/ShortcutRules.h"

#include <cctype>

#include "engine/ActionCode.h"
#include "settings/AppTitle.h"

namespace quillmere {

std::string shortcut::texts::Title() { return std::string(kAppTitle) + " - Desktop Shortcut"; }

const std::vector<std::string>& ShortcutLines() {
    static const std::vector<std::string> lines = {
        "1\tShutDown Computer",           "2\tShutDown Computer (Brute)", "3\tLogOff Current User",
        "4\tLogOff Current User (Brute)", "5\tRestart Computer",          "6\tRestart Computer (Brute)",
        "7\tClose All IE Windows",        "8\tToggle Use Proxy",          "9\tPower Monitor Off",
        "10\tStand By Computer",          "11\tHibernate Computer",       "12\tHangup Modem",
        "13\tHibernate and Resume",       "14\tPower Monitor On",         "15\tClose Browsers",
    };
    return lines;
}

std::optional<DesktopShortcut> MakeDesktopShortcut(const std::string& line, bool withConfirmation,
                                                   const std::string& target) {
    // A decimal code, one TAB, and the name up to the end of the line.
    std::size_t at = 0;
    const bool negative = at < line.size() && line[at] == '-';
    if (negative || (at < line.size() && line[at] == '+'))
        ++at;
    const std::size_t digits = at;
    long long code = 0;
    while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])) && code < 100000)
        code = code * 10 + (line[at++] - '0');
    if (at == digits || at >= line.size() || line[at] != '\t')
        return std::nullopt;
    std::string name = line.substr(at + 1);
    name = name.substr(0, name.find('\n'));
    if (name.empty())
        return std::nullopt;
    const int value = static_cast<int>(negative ? -code : code);
    DesktopShortcut shortcut;
    shortcut.name = name + (withConfirmation ? " (With Confirmation)" : " (Without Confirmation)");
    shortcut.description = withConfirmation ? "Action With Confirmation" : "Action Without Confirmation";
    shortcut.target = target;
    shortcut.argument = withConfirmation ? value : value + action::WithoutConfirmation;
    return shortcut;
}

}  // namespace quillmere
