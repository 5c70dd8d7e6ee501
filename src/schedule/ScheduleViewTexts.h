#pragma once

#include <string>
#include <system_error>

#include "base/Moment.h"
#include "schedule/ScheduleEntryRequest.h"
#include "schedule/ScheduledAction.h"

namespace quillmere {

struct FileLoadResult;

// What both guis' schedule list views show alike: the display styles, the columns, the
// questions, the file messages and log lines, and when an edit keeps its row.
namespace schedule_view {

// The "Display" setting's values.
constexpr int kReportStyle = 0;
constexpr int kSmallIconStyle = 1;
constexpr int kLargeIconStyle = 2;

// The columns' headings and widths, in the order of the row's cells.
inline constexpr const char* kHeadings[] = {"Action", "Action Execution On", "Time Remaining", "State"};
constexpr int kWidths[] = {200, 200, 300, 100};
// The list's name for assistive technology, in every style.
inline constexpr const char* kListName = "Scheduled Actions";

inline constexpr const char* kDeleteQuestion = "Are you sure you wish to Delete the Selected Action?";
inline constexpr const char* kDeleteAllQuestion = "Are you sure you wish to Delete all the Actions?";

// A stored "Display" that is no style shows the report, and its radio mark with it.
int KnownStyle(int style);

// The action log's line for a load; empty when there is nothing to tell.
std::string LoadLogLine(const FileLoadResult& load);
// The user's notice of a file that could not be read, and of a failed save.
std::string LoadFailureMessage(const std::string& path, const std::error_code& why);
std::string SaveLogLine(const std::error_code& why);
std::string SaveFailureMessage(const std::string& path, const std::error_code& why);
// The line the window shows while its list holds changes that could not be saved.
std::string UnsavedNotice(const std::error_code& why);
// The box of a save that failed when the user ended the program, and the line on
// standard error of one that failed as it ended; lost: the list held changes the file has
// not.
std::string ExitSaveFailureMessage(const std::string& path, const std::error_code& why, bool lost);
std::string EndSaveErrorLine(const std::string& path, const std::error_code& why, bool lost);

// Whether the entry an edit gives back is the edited row's own: the same action due at
// the same second, as OK with nothing changed gives it. The row then stays as it is, in
// its place; any other entry takes the row's place at the end of the list.
bool KeepsRow(const ScheduledAction& row, const ScheduleEntryRequest& replacement);

}  // namespace schedule_view
}  // namespace quillmere
