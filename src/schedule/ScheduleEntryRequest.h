#pragma once

#include <optional>

#include "base/Moment.h"
#include "engine/ActionCode.h"
#include "schedule/TimingKind.h"

namespace quillmere {

// One entry the add/edit dialog asks the list to make. After and At give a span from the
// moment the entry is added; a Range day gives the moment itself, so that a day's entry
// falls due exactly at its time of day even when the clock passes a second meanwhile.
struct ScheduleEntryRequest {
    ActionCode code = 0;
    int days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    std::optional<Moment> at;
};

// An entry due the span from when it is added.
inline ScheduleEntryRequest SpanRequest(ActionCode code, const SpanParts& span) {
    ScheduleEntryRequest request;
    request.code = code;
    // A span the dialog makes is at most 23:59 of After or the rest of an edited entry;
    // its days fit an int.
    request.days = static_cast<int>(span.days);
    request.hours = span.hours;
    request.minutes = span.minutes;
    request.seconds = span.seconds;
    return request;
}

// An entry due at the moment itself.
inline ScheduleEntryRequest MomentRequest(ActionCode code, const Moment& at) {
    ScheduleEntryRequest request;
    request.code = code;
    request.at = at;
    return request;
}

}  // namespace quillmere
