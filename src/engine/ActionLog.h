#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <system_error>

namespace quillmere {

class IClock;
class IDateTimeText;

// The plain-text action log: one line per step, opened and closed for every line so
// that nested writers never conflict. Only a regular file is ever opened: a folder or a
// FIFO in the log's place is left alone, so no line can block the program.
class CActionLog {
public:
    static constexpr std::uintmax_t kSizeLimit = 1000000;

    using PathProvider = std::function<std::string()>;
    // Told the path and the reason when the log stops taking lines.
    using FailureReporter = std::function<void(const std::string& path, const std::error_code& reason)>;

    CActionLog(PathProvider path, const IClock& clock, const IDateTimeText& dateTime);

    // Appends the date-time text, a space, the message and CR LF; false when the line is
    // lost. Never throws. The first lost line after a written one (or after the start) is
    // reported; the lines lost after it are not, so a log that cannot be written costs one
    // report, not one per line.
    bool WriteLog(const std::string& message) const;

    // Replaces the report, which by default is one line on standard error.
    void SetFailureReporter(FailureReporter reporter) { reporter_ = std::move(reporter); }

    // Deletes the log when it is larger than the limit.
    void RemoveOversizedLog() const;

    std::string Path() const { return path_(); }

    // Appends the bytes to a regular file, creating it if there is none.
    static std::error_code AppendToFile(const std::string& path, const std::string& bytes);

private:
    PathProvider path_;
    const IClock& clock_;
    const IDateTimeText& dateTime_;
    FailureReporter reporter_;
    mutable bool failing_ = false;
};

}  // namespace quillmere
