#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/ActionCode.h"
#include "settings/FileLoadResult.h"

namespace quillmere {

class CScheduleList;
class IFileSystem;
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

// One line of the file: its text without the line end, its record when it has one, and
// the bytes that end it (its CR and LF as they are, with any blank lines after it), so
// that text and lineEnd together give the file's bytes back.
struct ScheduleFileLine {
    std::string text;
    std::optional<ScheduleFileRecord> record;
    std::string lineEnd;
};

// What a load found.
using ScheduleLoadResult = FileLoadResult;

// "Actions.txt": one line per enabled row, "<code> <1|0> <date-time text>" ending in the
// bytes CR CR LF on every platform, which is what files written by earlier versions hold.
// The file is always replaced whole through CFileSaver, so a crash at any moment leaves
// either the old or the new schedule, and a linked file stays linked.
//
// Nothing that was there is lost by reading it: lines that do not read here (another
// locale's date-time texts, hand-edited damage) are written back after the rows byte for
// byte, their own line ends included, and a file that exists but could not be read is
// never written over.
class CScheduleFile {
public:
    // Longer time texts are dropped on reading and never written.
    static constexpr std::size_t kMaxTimeText = 259;

    // The file system outlives the file; none means the standard one.
    explicit CScheduleFile(std::string path, const IFileSystem* files = nullptr);

    const std::string& Path() const { return path_; }
    // Where the new content is written before it replaces the file (beside a link's
    // target).
    std::string TemporaryPath() const;

    // Appends the file's entries to the list, dropping those whose time has passed, and
    // keeps the lines that do not read.
    ScheduleLoadResult LoadSchedule(CScheduleList& list);

    // Replaces the file with the rows and the kept lines; to be called after every change
    // of the rows. False, with the reason, when the new content could not be put in
    // place: the old file then stays.
    bool SaveSchedule(const IScheduleRows& rows, std::error_code* why = nullptr) const;

    // The lines of the last load that did not read, in file order, each as its bytes with
    // its own line end.
    const std::vector<std::string>& KeptLines() const { return kept_; }

    // The non-blank lines of a file's bytes, a UTF-8 byte order mark at the start left
    // out. Lines may end in CR CR LF, CR LF, LF or CR. A line without both numbers, with
    // a number out of range or without a usable time text has no record. The lines'
    // texts and ends, one after the other, are the bytes from the first line on.
    static std::vector<ScheduleFileLine> SplitLines(const std::string& bytes);
    // The records among them.
    static std::vector<ScheduleFileRecord> ParseRecords(const std::string& bytes);
    // The file's bytes for the rows: rows with an empty time text are left out.
    static std::string FormatRecords(const IScheduleRows& rows);
    static std::string FormatLine(const ScheduleFileRecord& record);

private:
    std::string path_;
    const IFileSystem& files_;
    std::vector<std::string> kept_;
    bool unread_ = false;
};

}  // namespace quillmere
