#pragma once

#include <optional>
#include <string>

#include "engine/ActionCode.h"

namespace quillmere {

class CStringTable;

// One daily action. The time text (the locale's time of day) is the key of the daily
// action table; the table's value is the action name, one TAB and the comment.
struct DailyAction {
    std::string timeText;
    std::string actionName;
    std::string comment;

    bool operator==(const DailyAction& o) const {
        return timeText == o.timeText && actionName == o.actionName && comment == o.comment;
    }
};

namespace daily {

// The name of the entry that keeps a wake timer armed instead of running an action.
inline constexpr char kResumeComputer[] = "Resume Computer";

// Splits a stored value at its first TAB: the name loses its trailing white space, the
// comment keeps any further TABs. Without a TAB the name is empty and the whole value is
// the comment.
DailyAction SplitValue(const std::string& timeText, const std::string& value);
std::string JoinValue(const DailyAction& action);

bool EqualsIgnoreCase(const std::string& a, const std::string& b);

// The code of a name of the action-name table, matched without regard to case.
std::optional<ActionCode> FindActionCode(const CStringTable& actionNames, const std::string& name);

}  // namespace daily
}  // namespace quillmere
