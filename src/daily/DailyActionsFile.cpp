#include "daily/DailyActionsFile.h"

#include <utility>

#include "settings/FileSaver.h"
#include "settings/StandardFileSystem.h"
#include "settings/StringTable.h"

namespace quillmere {
namespace {

constexpr char kLineEnd[] = "\r\n";

// The next line from at: up to LF, one CR before it dropped; the end of the bytes also
// ends a line. Empty at the end.
std::string NextLine(const std::string& bytes, std::size_t& at) {
    if (at >= bytes.size())
        return std::string();
    std::size_t end = bytes.find('\n', at);
    std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
    if (end == std::string::npos)
        end = bytes.size();
    if (end > at && bytes[end - 1] == '\r')
        --end;
    std::string line = bytes.substr(at, end - at);
    at = next;
    return line;
}

std::string OneLine(const std::string& text) {
    std::string line;
    line.reserve(text.size());
    for (char c : text) {
        if (c != '\r' && c != '\n')
            line += c;
    }
    return line;
}

}  // namespace

CDailyActionsFile::CDailyActionsFile(std::string path, const IFileSystem* files)
    : path_(std::move(path)), files_(files ? *files : CStandardFileSystem::Instance()) {}

void CDailyActionsFile::Parse(const std::string& bytes, CStringTable& table) {
    if (bytes.size() < 2)
        return;
    std::size_t at = 0;
    for (;;) {
        const std::string timeText = NextLine(bytes, at);
        if (timeText.empty())
            return;
        table.Set(timeText, NextLine(bytes, at));
    }
}

std::string CDailyActionsFile::Format(const std::vector<DailyAction>& actions) {
    std::string bytes;
    for (const DailyAction& action : actions) {
        const std::string timeText = OneLine(action.timeText);
        // An empty time line would end reading and hide every entry after it.
        if (timeText.empty())
            continue;
        bytes += timeText + kLineEnd;
        bytes += OneLine(daily::JoinValue(action)) + kLineEnd;
    }
    return bytes;
}

void CDailyActionsFile::LoadDailyActions(CStringTable& table) const {
    table.Clear();
    try {
        std::string bytes;
        if (files_.ReadFile(path_, bytes))
            return;
        Parse(bytes, table);
    } catch (...) {
        // Out of memory half way: what was read stays in the table.
    }
}

std::error_code CDailyActionsFile::Save(const std::vector<DailyAction>& actions) const {
    try {
        return CFileSaver(files_).Save(path_, Format(actions));
    } catch (...) {
        return std::make_error_code(std::errc::not_enough_memory);
    }
}

}  // namespace quillmere
