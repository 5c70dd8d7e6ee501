#pragma once

#include <optional>
#include <string>

#include "base/Moment.h"

namespace quillmere {

// The user-locale text of a moment, as the log, the schedule file and the daily actions
// store it. Texts are in the system's code page.
class IDateTimeText {
public:
    virtual ~IDateTimeText() = default;
    // Short date, one space, long time; the date alone at exactly midnight.
    virtual std::string FormatDateTime(const Moment& moment) const = 0;
    // The time of day alone.
    virtual std::string FormatTime(const Moment& moment) const = 0;
    // Reads a date and time, a date alone (midnight) or a time alone (on day 0).
    virtual std::optional<Moment> Parse(const std::string& text) const = 0;
};

}  // namespace quillmere
