#include "engine/ActionLog.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "settings/FileError.h"
#include "system/IClock.h"
#include "system/IDateTimeText.h"

namespace quillmere {
namespace {

void ReportOnStandardError(const std::string& path, const std::error_code& reason) {
    std::cerr << "Quillmere: the action log " << path << " cannot be written (" << reason.message()
              << "); its lines are lost until it can be.\n";
}

}  // namespace

CActionLog::CActionLog(PathProvider path, const IClock& clock, const IDateTimeText& dateTime)
    : path_(std::move(path)), clock_(clock), dateTime_(dateTime), reporter_(ReportOnStandardError) {}

std::error_code CActionLog::AppendToFile(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(std::filesystem::path(path), ec);
    // Opening a FIFO to append would wait for a reader for ever.
    if (status.type() != std::filesystem::file_type::not_found) {
        if (ec)
            return ec;
        if (!std::filesystem::is_regular_file(status))
            return FileError::NotRegular;
    }
    errno = 0;
    // Binary append: the bytes go out exactly as formed, with no newline translation.
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file)
        return std::error_code(errno != 0 ? errno : EIO, std::generic_category());
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        const int code = !written && writeError != 0 ? writeError : errno;
        return std::error_code(code != 0 ? code : EIO, std::generic_category());
    }
    return {};
}

bool CActionLog::WriteLog(const std::string& message) const {
    try {
        const std::string path = path_();
        const std::string line = dateTime_.FormatDateTime(clock_.Now()) + " " + message + "\r\n";
        const std::error_code ec = AppendToFile(path, line);
        if (!ec) {
            failing_ = false;
            return true;
        }
        if (!failing_) {
            failing_ = true;
            if (reporter_)
                reporter_(path, ec);
        }
    } catch (...) {
        // A line is never worth more than the action that writes it.
    }
    return false;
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
