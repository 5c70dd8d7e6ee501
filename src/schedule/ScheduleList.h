#pragma once

#include <functional>
#include <string>
#include <utility>

#include "base/Moment.h"
#include "engine/ActionCode.h"
#include "schedule/IScheduleRows.h"
#include "schedule/ScheduledAction.h"
#include "settings/StringTable.h"

namespace quillmere {

class IClock;
class IDateTimeText;

// The schedule as the rows of the list: makes rows from records and reads records back
// from rows, always through cell 1's text, so an entry's time is the moment it shows.
// The references outlive the list.
class CScheduleList {
public:
    CScheduleList(IScheduleRows& rows, const IClock& clock, const IDateTimeText& dateTime);

    // Appends a row due the given span from now (each part may be zero, negative or
    // beyond its usual range) and selects it. Returns the row's index, or -1 when the code
    // has no schedule name or the time falls outside the years 100 to 9999.
    int AddScheduledAction(ActionCode code, int days, int hours, int minutes, int seconds, bool enabled);

    // The same at an absolute moment, taken to the whole second; ignored when disabled.
    int AddScheduledActionAt(ActionCode code, bool enabled, const Moment& executeAt);

    // What became of a stored record.
    enum class StoredEntry {
        Added,
        Dropped,     // passed, or a code that cannot be scheduled
        Unreadable,  // the time text does not read here (written under another locale)
    };
    // A stored record: added when its code has a schedule name and its time text reads
    // and, rounded to the second, has not passed.
    StoredEntry AddStoredEntry(ActionCode code, bool enabled, const std::string& timeText);

    ScheduledAction ReadRecord(int row) const;

    // Told, for every enabled row made, the row's time text and the moment it was made
    // from: a reader of many rows need not read those texts again.
    using RowMadeHook = std::function<void(const std::string& timeText, const Moment& at)>;
    void SetRowMadeHook(RowMadeHook hook) { rowMade_ = std::move(hook); }

    IScheduleRows& Rows() { return rows_; }
    const IScheduleRows& Rows() const { return rows_; }
    // Handed to the add/edit dialog.
    const CStringTable& Names() const { return names_; }

private:
    IScheduleRows& rows_;
    const IClock& clock_;
    const IDateTimeText& dateTime_;
    CStringTable names_;
    RowMadeHook rowMade_;
};

}  // namespace quillmere
