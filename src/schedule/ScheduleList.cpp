/*
 * Turns action codes and times into rows of the schedule list, and rows back into records. New
 * spans and stored records both end in AddScheduledActionAt, which fills the cells, appends the
 * row, tells the hook and selects the row. ReadRecord goes the other way by parsing the time cell
 * again.
 */
#include "schedule/ScheduleList.h"

#include <optional>

#include "schedule/ScheduleNames.h"
#include "system/IClock.h"
#include "system/IDateTimeText.h"

namespace quillmere {
namespace {

// The moments a date-time text can stand for; beyond them the text would not read back.
bool IsRepresentable(const Moment& m) {
    // Both limits are worked out once. A days value that is not a number fails the comparisons and
    // so is refused.
    static const double first = Moment::FromCivil(100, 1, 1).days;
    static const double last = Moment::FromCivil(9999, 12, 31, 23, 59, 59).days;
    return m.days >= first && m.days <= last;
}

}  // namespace

CScheduleList::CScheduleList(IScheduleRows& rows, const IClock& clock, const IDateTimeText& dateTime)
    : rows_(rows), clock_(clock), dateTime_(dateTime), names_(MakeScheduleNameTable()) {}

// One day and minus one hour give 86400 - 3600 = 82800 seconds. The products are 64-bit because
// 24856 days of seconds would already overflow a 32-bit int.
int CScheduleList::AddScheduledAction(ActionCode code, int days, int hours, int minutes, int seconds, bool enabled) {
    // Whole seconds keep the sum exact whatever the sizes of the parts.
    const std::int64_t span = static_cast<std::int64_t>(days) * 86400 + static_cast<std::int64_t>(hours) * 3600 +
                              static_cast<std::int64_t>(minutes) * 60 + seconds;
    const Moment at = enabled ? clock_.Now().AddSeconds(span) : Moment();
    return AddScheduledActionAt(code, enabled, at);
}

// Both refusals come before the append, so -1 means the rows are untouched. A disabled row keeps
// its time cell empty.
int CScheduleList::AddScheduledActionAt(ActionCode code, bool enabled, const Moment& executeAt) {
    const std::optional<std::string> name = ScheduleName(names_, code);
    if (!name)
        return -1;
    if (enabled && !IsRepresentable(executeAt))
        return -1;
    IScheduleRows::Cells cells;
    cells[schedule_row::kAction] = *name;
    // Rounded before it is formatted, so that the hook gets the same moment the cell shows.
    const Moment at = Moment::FromWholeSeconds(executeAt.WholeSeconds());
    if (enabled) {
        cells[schedule_row::kExecuteAt] = dateTime_.FormatDateTime(at);
        cells[schedule_row::kState] = schedule_row::kEnabled;
    } else {
        cells[schedule_row::kState] = schedule_row::kDisabled;
    }
    const int row = rows_.Append(cells, code);
    if (enabled && rowMade_)
        rowMade_(cells[schedule_row::kExecuteAt], at);
    rows_.Select(row);
    return row;
}

// The code is checked first: a record that cannot be scheduled is Dropped even if its time text
// does not read. Disabled records must pass the time checks too, although their rows show no time.
CScheduleList::StoredEntry CScheduleList::AddStoredEntry(ActionCode code, bool enabled, const std::string& timeText) {
    if (!ScheduleName(names_, code))
        return StoredEntry::Dropped;
    const std::optional<Moment> at = dateTime_.Parse(timeText);
    if (!at)
        return StoredEntry::Unreadable;
    const double span = *at - clock_.Now();
    if (!IsValidSpan(span))
        return StoredEntry::Dropped;
    const SpanParts parts = SplitSpan(span);
    // A missed entry is never run late: one second past is dropped, one due now stays.
    if (parts.days < 0 || parts.hours < 0 || parts.minutes < 0 || parts.seconds < 0)
        return StoredEntry::Dropped;
    return AddScheduledActionAt(code, enabled, *at) >= 0 ? StoredEntry::Added : StoredEntry::Dropped;
}

ScheduledAction CScheduleList::ReadRecord(int row) const {
    ScheduledAction record;
    record.code = rows_.Code(row);
    record.enabled = schedule_row::IsEnabledState(rows_.Text(row, schedule_row::kState));
    const std::string text = rows_.Text(row, schedule_row::kExecuteAt);
    // The moment stays unset for a disabled row, an empty cell or a text that does not parse, so
    // enabled alone does not promise a time.
    if (record.enabled && !text.empty())
        record.executeAt = dateTime_.Parse(text);
    return record;
}

}  // namespace quillmere
