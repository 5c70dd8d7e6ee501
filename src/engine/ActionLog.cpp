#include "engine/ActionLog.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/IClock.h"
#include "settings/IDateTimeText.h"

namespace quillmere {

CActionLog::CActionLog(PathProvider path, const IClock& clock, const IDateTimeText& dateTime)
    : path_(std::move(path)), clock_(clock), dateTime_(dateTime) {}

void CActionLog::WriteLog(const std::string& message) const {
    const std::string line = dateTime_.FormatDateTime(clock_.Now()) + " " + message + "\r\n";
    // Binary append: the bytes go out exactly as formed, with no newline translation.
    std::FILE* file = std::fopen(path_().c_str(), "ab");
    if (!file)
        return;
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
}

void CActionLog::RemoveOversizedLog() const {
    std::error_code ec;
    const std::filesystem::path path(path_());
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size <= kSizeLimit)
        return;
    std::filesystem::remove(path, ec);
}

}  // namespace quillmere
