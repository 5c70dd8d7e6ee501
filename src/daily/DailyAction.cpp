#include "daily/DailyAction.h"

#include <cctype>

#include "settings/StringTable.h"

namespace quillmere::daily {
namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The table's keys are decimal codes; anything else was never put there.
std::optional<ActionCode> ReadCode(const std::string& text) {
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    ActionCode code = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        code = code * 10 + (c - '0');
    }
    return code;
}

}  // namespace

DailyAction SplitValue(const std::string& timeText, const std::string& value) {
    DailyAction action;
    action.timeText = timeText;
    const std::size_t tab = value.find('\t');
    if (tab == std::string::npos) {
        action.comment = value;
        return action;
    }
    std::size_t end = tab;
    while (end > 0 && IsSpace(value[end - 1]))
        --end;
    action.actionName = value.substr(0, end);
    action.comment = value.substr(tab + 1);
    return action;
}

std::string JoinValue(const DailyAction& action) { return action.actionName + "\t" + action.comment; }

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    }
    return true;
}

std::optional<ActionCode> FindActionCode(const CStringTable& actionNames, const std::string& name) {
    std::optional<ActionCode> found;
    actionNames.ForEach([&](const std::string& code, const std::string& entry) {
        if (!found && EqualsIgnoreCase(entry, name))
            found = ReadCode(code);
    });
    return found;
}

}  // namespace quillmere::daily
