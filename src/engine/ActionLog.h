#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace quillmere {

class IClock;
class IDateTimeText;

// The plain-text action log: one line per step, opened and closed for every line so
// that nested writers never conflict.
class CActionLog {
public:
    static constexpr std::uintmax_t kSizeLimit = 1000000;

    using PathProvider = std::function<std::string()>;

    CActionLog(PathProvider path, const IClock& clock, const IDateTimeText& dateTime);

    // Appends the date-time text, a space, the message and CR LF. A line that cannot be
    // written is dropped silently.
    void WriteLog(const std::string& message) const;

    // Deletes the log when it is larger than the limit.
    void RemoveOversizedLog() const;

    std::string Path() const { return path_(); }

private:
    PathProvider path_;
    const IClock& clock_;
    const IDateTimeText& dateTime_;
};

}  // namespace quillmere
