#include "daily/DailyActionsFile.h"

#include <string_view>
#include <utility>

#include "settings/FileError.h"
#include "settings/FileSaver.h"
#include "settings/StandardFileSystem.h"
#include "settings/StringTable.h"
#include "settings/TextLines.h"
#include "system/IDateTimeText.h"

namespace quillmere {
namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string OneLine(const std::string& text) {
    std::string line;
    line.reserve(text.size());
    for (char c : text) {
        if (c != '\r' && c != '\n')
            line += c;
    }
    return line;
}

// The lines of the bytes that hold anything.
std::size_t LinesWithText(std::string_view bytes) {
    std::size_t count = 0;
    CTextLines lines(bytes);
    std::string_view text;
    std::string_view end;
    while (lines.Next(text, end))
        count += text.empty() ? 0 : 1;
    return count;
}

}  // namespace

CDailyActionsFile::CDailyActionsFile(std::string path, const IDateTimeText& times, const IFileSystem* files)
    : path_(std::move(path)), times_(times), files_(files ? *files : CStandardFileSystem::Instance()) {}

std::string CDailyActionsFile::FileName() const {
    const std::size_t slash = path_.find_last_of("/\\");
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

DailyFileContent CDailyActionsFile::Parse(const std::string& bytes, const IDateTimeText& times) {
    DailyFileContent content;
    CTextLines lines(bytes);
    for (;;) {
        const std::size_t start = lines.Offset();
        std::string_view time;
        std::string_view end;
        if (!lines.Next(time, end))
            break;
        if (time.empty()) {
            // Reading ends here; the rest stays as it is, unless it holds nothing.
            const std::string_view rest = std::string_view(bytes).substr(start);
            if (const std::size_t count = LinesWithText(rest)) {
                content.rest = rest;
                content.keptLines += count;
            }
            break;
        }
        std::string_view value;
        const bool hasValue = lines.Next(value, end);
        std::string timeText(time);
        if (times.Parse(timeText)) {
            content.entries.emplace_back(std::move(timeText), std::string(value));
        } else {
            content.kept.append(bytes, start, lines.Offset() - start);
            content.keptLines += hasValue ? 2 : 1;
        }
    }
    return content;
}

std::string CDailyActionsFile::Format(const std::vector<DailyAction>& actions, const std::string& kept,
                                      const std::string& rest) {
    std::string bytes;
    for (const DailyAction& action : actions) {
        const std::string timeText = OneLine(action.timeText);
        // An empty time line would end reading and hide every entry after it.
        if (timeText.empty())
            continue;
        bytes += timeText + kLineEnd;
        bytes += OneLine(daily::JoinValue(action)) + kLineEnd;
    }
    // Kept bytes that begin with a byte order mark would lose it to the next reading if
    // they began the file: a mark of its own in front keeps them whole.
    if (bytes.empty() && kept.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0)
        bytes = kByteOrderMark;
    // After a lone CR, the rest's first line end would join it and its empty line would
    // be gone: then the rest comes before the kept entries, which stay unread after it.
    if (!kept.empty() && kept.back() == '\r' && !rest.empty() && (rest[0] == '\n' || rest.compare(0, 2, "\r\n") == 0))
        return bytes + rest + kept;
    return bytes + kept + rest;
}

FileLoadResult CDailyActionsFile::LoadDailyActions(CStringTable& table) {
    table.Clear();
    kept_.clear();
    rest_.clear();
    unread_ = false;
    FileLoadResult result;
    try {
        std::string bytes;
        const std::error_code ec = files_.ReadFile(path_, bytes);
        if (ec == std::errc::no_such_file_or_directory)
            return result;
        if (ec) {
            unread_ = true;
            result.state = FileLoadResult::State::NotRead;
            result.error = ec;
            return result;
        }
        DailyFileContent content = Parse(bytes, times_);
        for (const auto& [timeText, value] : content.entries)
            table.Set(timeText, value);
        kept_ = std::move(content.kept);
        rest_ = std::move(content.rest);
        result.state = FileLoadResult::State::Read;
        result.keptLines = content.keptLines;
    } catch (...) {
        // Out of memory half way: the file stays as it is.
        unread_ = true;
        result.state = FileLoadResult::State::NotRead;
        result.error = std::make_error_code(std::errc::not_enough_memory);
        result.keptLines = 0;
    }
    return result;
}

std::error_code CDailyActionsFile::Save(const std::vector<DailyAction>& actions) const {
    if (unread_)
        return FileError::NotRead;
    try {
        return CFileSaver(files_).Save(path_, Format(actions, kept_, rest_));
    } catch (...) {
        return std::make_error_code(std::errc::not_enough_memory);
    }
}

}  // namespace quillmere
