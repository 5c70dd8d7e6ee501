#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/ActionCode.h"

namespace quillmere {

class CScheduleList;
class IScheduleRows;

// One line of the schedule file as it was read, before its time text is interpreted.
struct ScheduleFileRecord {
    ActionCode code = 0;
    bool enabled = false;
    std::string timeText;

    bool operator==(const ScheduleFileRecord& o) const {
        return code == o.code && enabled == o.enabled && timeText == o.timeText;
    }
};

// "Actions.txt": one line per enabled row, "<code> <1|0> <date-time text>" ending in the
// bytes CR CR LF on every platform, which is what files written by earlier versions hold.
// The file is always replaced whole through a temporary file in the same folder, so a
// crash at any moment leaves either the old or the new schedule.
class CScheduleFile {
public:
    // Longer time texts are dropped on reading and never written.
    static constexpr std::size_t kMaxTimeText = 259;

    explicit CScheduleFile(std::string path);

    const std::string& Path() const { return path_; }
    // Where the new content is written before it replaces the file.
    std::string TemporaryPath() const { return path_ + ".tmp"; }

    // Appends the file's entries to the list, dropping those whose time has passed. A
    // missing or unreadable file leaves the list as it was.
    void LoadSchedule(CScheduleList& list) const;

    // Replaces the file with the rows; to be called after every change of the rows.
    // False when the new content could not be put in place: the old file then stays.
    bool SaveSchedule(const IScheduleRows& rows) const;

    // The records of a file's bytes. Lines may end in CR CR LF, CR LF, LF or CR; a line
    // without both numbers, with a number out of range or without a usable time text is
    // skipped.
    static std::vector<ScheduleFileRecord> ParseRecords(const std::string& bytes);
    // The file's bytes for the rows: rows with an empty time text are left out.
    static std::string FormatRecords(const IScheduleRows& rows);
    static std::string FormatLine(const ScheduleFileRecord& record);

private:
    std::string path_;
};

}  // namespace quillmere
