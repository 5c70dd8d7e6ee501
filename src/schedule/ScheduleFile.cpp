#include "schedule/ScheduleFile.h"

#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "schedule/IScheduleRows.h"
#include "schedule/ScheduleList.h"
#include "schedule/ScheduledAction.h"
#include "settings/FileError.h"
#include "settings/FileSaver.h"
#include "settings/StandardFileSystem.h"
#include "settings/TextLines.h"

namespace quillmere {
namespace {

constexpr char kLineEnd[] = "\r\r\n";

// CR and LF are left out because they end a line; isspace would take them as blanks, and it is
// undefined for the negative values a plain char can hold.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

void SkipBlanks(const std::string& line, std::size_t& at) {
    while (at < line.size() && IsBlank(line[at]))
        ++at;
}

// An optional sign and at least one decimal digit that fit an int.
std::optional<int> ReadInt(const std::string& line, std::size_t& at) {
    // Works on a copy, so the caller's position moves only when a number was read.
    std::size_t i = at;
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-'))
        negative = line[i++] == '-';
    const std::size_t digits = i;
    long long value = 0;
    // One past the largest int, so that the digits of the smallest one pass: with a 32-bit int,
    // -2147483648 is accepted and 2147483648 is turned down by the range check after the sign.
    // Testing after each digit keeps a long run of digits from overflowing value.
    constexpr long long kLimit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
        value = value * 10 + (line[i++] - '0');
        if (value > kLimit)
            return std::nullopt;
    }
    if (i == digits)
        return std::nullopt;
    value = negative ? -value : value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    at = i;
    return static_cast<int>(value);
}

// The line "12 1 08:30" gives code 12, enabled, and the text "08:30". Any second number but zero
// means enabled, and blanks after the time stay in its text.
std::optional<ScheduleFileRecord> ParseLine(const std::string& line) {
    std::size_t at = 0;
    SkipBlanks(line, at);
    const std::optional<int> code = ReadInt(line, at);
    if (!code)
        return std::nullopt;
    SkipBlanks(line, at);
    const std::optional<int> enabled = ReadInt(line, at);
    if (!enabled)
        return std::nullopt;
    SkipBlanks(line, at);
    // The time text runs to the line end, as written.
    std::string text = line.substr(at);
    if (text.empty() || text.size() > CScheduleFile::kMaxTimeText)
        return std::nullopt;
    return ScheduleFileRecord{*code, *enabled != 0, std::move(text)};
}

// A text the reader would not give back whole is not written.
bool IsWritableTimeText(const std::string& text) {
    if (text.empty() || text.size() > CScheduleFile::kMaxTimeText)
        return false;
    for (char c : text) {
        // A line end inside the text would split the entry in two at the next load.
        if (IsLineEnd(c) || c == '\0')
            return false;
    }
    return true;
}

}  // namespace

CScheduleFile::CScheduleFile(std::string path, const IFileSystem* files)
    : path_(std::move(path)), files_(files ? *files : CStandardFileSystem::Instance()) {}

std::string CScheduleFile::TemporaryPath() const {
    std::error_code ec;
    const std::string target = CFileSaver::TargetOf(path_, ec);
    // If the target cannot be found out, the name is made from the path as given.
    return CFileSaver::TemporaryPathOf(ec ? path_ : target);
}

std::vector<ScheduleFileLine> CScheduleFile::SplitLines(const std::string& bytes) {
    std::vector<ScheduleFileLine> lines;
    CTextLines reader(bytes);
    std::string_view line;
    std::string_view end;
    while (reader.Next(line, end)) {
        std::size_t first = 0;
        while (first < line.size() && IsBlank(line[first]))
            ++first;
        if (first < line.size()) {
            std::string text(line);
            std::optional<ScheduleFileRecord> record = ParseLine(text);
            lines.push_back({std::move(text), std::move(record), std::string(end)});
        } else if (!lines.empty()) {
            // A blank line belongs to the end of the line before it.
            lines.back().lineEnd.append(line).append(end);
        }
    }
    return lines;
}

std::vector<ScheduleFileRecord> CScheduleFile::ParseRecords(const std::string& bytes) {
    std::vector<ScheduleFileRecord> records;
    for (ScheduleFileLine& line : SplitLines(bytes)) {
        if (line.record)
            records.push_back(std::move(*line.record));
    }
    return records;
}

std::string CScheduleFile::FormatLine(const ScheduleFileRecord& record) {
    return std::to_string(record.code) + (record.enabled ? " 1 " : " 0 ") + record.timeText + kLineEnd;
}

std::string CScheduleFile::FormatRecords(const IScheduleRows& rows) {
    std::string bytes;
    for (int row = 0; row < rows.Count(); ++row) {
        ScheduleFileRecord record;
        record.timeText = rows.Text(row, schedule_row::kExecuteAt);
        // CScheduleList gives a disabled row no time, so such a row is not saved while that cell
        // is empty.
        if (!IsWritableTimeText(record.timeText))
            continue;
        record.code = rows.Code(row);
        record.enabled = schedule_row::IsEnabledState(rows.Text(row, schedule_row::kState));
        bytes += FormatLine(record);
    }
    return bytes;
}

ScheduleLoadResult CScheduleFile::LoadSchedule(CScheduleList& list) {
    kept_.clear();
    unread_ = false;
    ScheduleLoadResult result;
    try {
        std::string bytes;
        const std::error_code ec = files_.ReadFile(path_, bytes);
        if (ec == std::errc::no_such_file_or_directory)
            return result;
        if (ec) {
            unread_ = true;
            result.state = ScheduleLoadResult::State::NotRead;
            result.error = ec;
            return result;
        }
        // Shown all at once when the reading ends, however it ends.
        struct Appending {
            explicit Appending(IScheduleRows& rows) : rows_(rows) { rows_.BeginAppending(); }
            ~Appending() { rows_.EndAppending(); }
            Appending(const Appending&) = delete;
            Appending& operator=(const Appending&) = delete;
            IScheduleRows& rows_;
        } appending(list.Rows());
        for (ScheduleFileLine& line : SplitLines(bytes)) {
            // Only what could not be read at all is kept; a passed entry is dropped.
            if (!line.record || list.AddStoredEntry(line.record->code, line.record->enabled, line.record->timeText) ==
                                    CScheduleList::StoredEntry::Unreadable)
                kept_.push_back(std::move(line.text) + line.lineEnd);
        }
        result.state = ScheduleLoadResult::State::Read;
        result.keptLines = kept_.size();
    } catch (...) {
        // Out of memory half way: what was read is in the list, the file stays as it is.
        unread_ = true;
        result.state = ScheduleLoadResult::State::NotRead;
        result.error = std::make_error_code(std::errc::not_enough_memory);
        result.keptLines = 0;
    }
    return result;
}

bool CScheduleFile::SaveSchedule(const IScheduleRows& rows, std::error_code* why) const {
    std::error_code ec;
    if (unread_) {
        ec = FileError::NotRead;
    } else {
        try {
            std::string bytes = FormatRecords(rows);
            // As they were read: a hand-edited line keeps its own line end.
            for (const std::string& line : kept_)
                bytes += line;
            ec = CFileSaver(files_).Save(path_, bytes);
        } catch (...) {
            ec = std::make_error_code(std::errc::not_enough_memory);
        }
    }
    if (why)
        *why = ec;
    return !ec;
}

}  // namespace quillmere
