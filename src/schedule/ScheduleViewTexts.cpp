#include "schedule/ScheduleViewTexts.h"

#include "schedule/ScheduleFile.h"
#include "settings/FileError.h"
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

std::string UnsavedNotice(const std::error_code& why) {
    if (why == FileError::NotRead)
        return "Not saved: Actions.txt could not be read when Quillmere started, so it is not written over. "
               "The changes in this list are lost when Quillmere ends.";
    return "Not saved: Actions.txt could not be written (" + why.message() +
           "). Every change, and the end of Quillmere, tries again.";
}

std::string ExitSaveFailureMessage(const std::string& path, const std::error_code& why, bool lost) {
    return "The scheduled actions could not be saved to\n" + path + "\n" + Reason(why) +
           (lost ? "\nQuillmere ends now, and the changes that could not be saved are lost."
                 : "\nQuillmere ends now. No change is lost: the file already holds every entry in the list.");
}

std::string EndSaveErrorLine(const std::string& path, const std::error_code& why, bool lost) {
    return "Quillmere: the scheduled actions could not be saved to " + path + " (" + why.message() +
           (lost ? "); the changes that could not be saved are lost.\n"
                 : "); no change is lost: the file already holds every entry in the list.\n");
}

bool KeepsRow(const ScheduledAction& row, const ScheduleEntryRequest& replacement) {
    // A delay counts from when it is added, so it never stands for the row's own time.
    return row.enabled && row.executeAt && replacement.at && replacement.code == row.code &&
           replacement.at->WholeSeconds() == row.executeAt->WholeSeconds();
}

}  // namespace quillmere::schedule_view
