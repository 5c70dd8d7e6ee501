#pragma once

#include <string>
#include <vector>

namespace quillmere::software {

// The order the dialog's list shows the names in: alphabetical without regard to case
// (ASCII letters; other bytes compare as they are), names that differ only in case in
// the order the system gave them.
std::vector<std::string> SortedForDisplay(std::vector<std::string> names);

}  // namespace quillmere::software
