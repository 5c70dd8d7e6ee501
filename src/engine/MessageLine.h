#pragma once

#include <cstddef>
#include <string>

namespace quillmere {

// Another program's text made fit for one line of the log, a notice or a reply to a second
// start: control characters (line ends among them) become spaces, the ends are trimmed,
// and a text longer than maxBytes is cut at a character's boundary (UTF-8) with "...".
std::string MessageLine(const std::string& text, std::size_t maxBytes = 400);

}  // namespace quillmere
