#pragma once

#include <string>

#include "schedule/Moment.h"

namespace quillmere {

// "%d Days %d Hours %d Minutes %d Seconds " with the parts that are above zero, each
// piece with its trailing space; empty for a span that rounds to zero or less.
std::string TimeRemainingText(const SpanParts& parts);

}  // namespace quillmere
