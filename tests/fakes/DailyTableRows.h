#pragma once

#include <string>
#include <vector>

#include "daily/DailyAction.h"
#include "settings/StringTable.h"

namespace quillmere::test {

// The daily action table's entries in its order, as the dialog's rows numbered from 1, the
// cells joined by '|'.
inline std::vector<std::string> DailyTableRows(const CStringTable& table) {
    std::vector<std::string> rows;
    table.ForEach([&rows](const std::string& time, const std::string& value) {
        const DailyAction action = daily::SplitValue(time, value);
        rows.push_back(std::to_string(rows.size() + 1) + "|" + action.actionName + "|" + time + "|" + action.comment);
    });
    return rows;
}

}  // namespace quillmere::test
