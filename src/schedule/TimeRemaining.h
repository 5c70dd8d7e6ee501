#pragma once

#include <string>

#include "base/Moment.h"

namespace quillmere {

// "%d Days %d Hours %d Minutes %d Seconds " with the parts that are above zero, each
// piece with its trailing space; empty for a span that rounds to zero or less. Into a
// buffer the caller keeps, so a walk over many rows allocates nothing.
void FormatTimeRemaining(const SpanParts& parts, std::string& text);

}  // namespace quillmere
