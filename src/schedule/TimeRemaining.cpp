#include "schedule/TimeRemaining.h"

namespace quillmere {

std::string TimeRemainingText(const SpanParts& parts) {
    std::string text;
    if (parts.days > 0)
        text += std::to_string(parts.days) + " Days ";
    if (parts.hours > 0)
        text += std::to_string(parts.hours) + " Hours ";
    if (parts.minutes > 0)
        text += std::to_string(parts.minutes) + " Minutes ";
    if (parts.seconds > 0)
        text += std::to_string(parts.seconds) + " Seconds ";
    return text;
}

}  // namespace quillmere
