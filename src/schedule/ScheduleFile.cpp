#include "schedule/ScheduleFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "schedule/IScheduleRows.h"
#include "schedule/ScheduleList.h"
#include "schedule/ScheduledAction.h"

namespace quillmere {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

void SkipBlanks(const std::string& line, std::size_t& at) {
    while (at < line.size() && IsBlank(line[at]))
        ++at;
}

// An optional sign and at least one decimal digit that fit an int.
std::optional<int> ReadInt(const std::string& line, std::size_t& at) {
    std::size_t i = at;
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-'))
        negative = line[i++] == '-';
    const std::size_t digits = i;
    long long value = 0;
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
        if (IsLineEnd(c) || c == '\0')
            return false;
    }
    return true;
}

}  // namespace

CScheduleFile::CScheduleFile(std::string path) : path_(std::move(path)) {}

std::vector<ScheduleFileRecord> CScheduleFile::ParseRecords(const std::string& bytes) {
    std::vector<ScheduleFileRecord> records;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = at;
        while (end < bytes.size() && !IsLineEnd(bytes[end]))
            ++end;
        if (end > at) {
            if (std::optional<ScheduleFileRecord> record = ParseLine(bytes.substr(at, end - at)))
                records.push_back(std::move(*record));
        }
        // Any run of CR and LF ends the line: CR CR LF, CR LF, LF and CR alike.
        while (end < bytes.size() && IsLineEnd(bytes[end]))
            ++end;
        at = end;
    }
    return records;
}

std::string CScheduleFile::FormatLine(const ScheduleFileRecord& record) {
    return std::to_string(record.code) + (record.enabled ? " 1 " : " 0 ") + record.timeText + "\r\r\n";
}

std::string CScheduleFile::FormatRecords(const IScheduleRows& rows) {
    std::string bytes;
    for (int row = 0; row < rows.Count(); ++row) {
        ScheduleFileRecord record;
        record.timeText = rows.Text(row, schedule_row::kExecuteAt);
        if (!IsWritableTimeText(record.timeText))
            continue;
        record.code = rows.Code(row);
        record.enabled = schedule_row::IsEnabledState(rows.Text(row, schedule_row::kState));
        bytes += FormatLine(record);
    }
    return bytes;
}

void CScheduleFile::LoadSchedule(CScheduleList& list) const {
    std::ifstream in(std::filesystem::path(path_), std::ios::binary);
    if (!in)
        return;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return;
    for (const ScheduleFileRecord& record : ParseRecords(bytes))
        list.AddStoredEntry(record.code, record.enabled, record.timeText);
}

bool CScheduleFile::SaveSchedule(const IScheduleRows& rows) const {
    const std::string bytes = FormatRecords(rows);
    // One path conversion for every step, so the temporary file and the rename agree.
    const std::filesystem::path target(path_);
    const std::filesystem::path temporary(TemporaryPath());
    std::error_code ec;

    {
        // Binary mode: the bytes go out exactly as formed, CR CR LF on every platform.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        out.close();
        if (out.fail()) {
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }

    // Replaces the old file in one step (MoveFileEx with replace on Windows).
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

}  // namespace quillmere
