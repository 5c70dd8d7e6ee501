#include "schedule/ScheduleViewTexts.h"

#include "schedule/ScheduleFile.h"
#include "schedule/ScheduleList.h"
#include "settings/FileMessages.h"

namespace quillmere::schedule_view {
namespace {

using file_messages::Reason;

}  // namespace

int KnownStyle(int style) { return style == kSmallIconStyle || style == kLargeIconStyle ? style : kReportStyle; }

std::string LoadLogLine(const FileLoadResult& load) { return file_messages::LoadLogLine("Actions.txt", load); }

std::string LoadFailureMessage(const std::string& path, const std::error_code& why) {
    return file_messages::NotReadMessage("scheduled actions", "the schedule", path, why);
}

std::string SaveLogLine(const std::error_code& why) { return "Actions.txt could not be saved (" + why.message() + ")"; }

std::string SaveFailureMessage(const std::string& path, const std::error_code& why) {
    return "The scheduled actions could not be saved to\n" + path + "\n" + Reason(why) +
           "\nThey stay in this window, and saving is tried again at the next change and when Quillmere ends.";
}

ScheduleEditRequest EditRequestFor(const CScheduleList& list, int row, const Moment& now) {
    const ScheduledAction record = list.ReadRecord(row);
    ScheduleEditRequest request;
    request.code = record.code;
    if (!record.enabled || !record.executeAt)
        return request;
    request.executeAt = record.executeAt;
    SpanParts parts = SplitSpan(*record.executeAt - now);
    // An entry that is due but has not fired yet (a refresh is busy) counts as due now.
    if (parts.days < 0 || parts.hours < 0 || parts.minutes < 0 || parts.seconds < 0)
        parts = SpanParts{};
    // A readable time lies within the years 100 to 9999: its days fit an int.
    request.days = static_cast<int>(parts.days);
    request.hours = parts.hours;
    request.minutes = parts.minutes;
    request.seconds = parts.seconds;
    request.timing = parts.days > 0 ? TimingKind::At : TimingKind::After;
    return request;
}

}  // namespace quillmere::schedule_view
