#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "base/Moment.h"
#include "daily/DailyAction.h"

namespace quillmere {

class CAppSettings;
class CDailyActionsFile;
class IDateTimeText;

// The rows of the daily actions dialog and what its Add and Delete do: every change is
// saved at once, whole, and the daily action table is reloaded from the file, so the
// daily check sees it on its next refresh. Both programs' dialogs show these rows.
class CDailyActionsList {
public:
    // The references outlive the list. `changed` runs after every Add and Delete, once the
    // table holds what the file holds, so that what follows the table (the wake timers)
    // follows it at once.
    CDailyActionsList(CAppSettings& settings, CDailyActionsFile& file, const IDateTimeText& dateTime,
                      std::function<void()> changed = {});

    // The names the action may take, in the order the drop-down list shows them.
    std::vector<std::string> ActionNames() const;

    const std::string& FilePath() const;

    // The rows again from the daily action table, in its order.
    void Fill();
    const std::vector<DailyAction>& Rows() const { return rows_; }
    // The "Sr No" of a row: its place, counted from 1.
    static std::string SerialNumber(std::size_t row) { return std::to_string(row + 1); }

    // Appends a row for the time of day of the picker (its date is ignored) with the
    // comment trimmed, then saves. The rows are not refilled: a time already listed shows
    // twice until the next refill, while the table keeps the later one.
    std::error_code Add(const std::string& actionName, const Moment& pickerTime, const std::string& comment);
    // Removes the row, saves and refills, so the rows are numbered afresh. A row that is
    // not there changes nothing.
    std::error_code Delete(std::size_t row);

private:
    std::error_code Save();

    CAppSettings& settings_;
    CDailyActionsFile& file_;
    const IDateTimeText& dateTime_;
    std::function<void()> changed_;
    std::vector<DailyAction> rows_;
};

}  // namespace quillmere
