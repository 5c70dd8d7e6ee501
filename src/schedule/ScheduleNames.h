#pragma once

#include <optional>
#include <string>

#include "engine/ActionCode.h"
#include "settings/StringTable.h"

namespace quillmere {

// The schedule's own names of the actions, keyed by the decimal code. Only these
// fifteen codes can be scheduled; they go in from 1 to 15, which fixes the table's order.
CStringTable MakeScheduleNameTable();

// The name of a code in the table; none for a code that cannot be scheduled.
std::optional<std::string> ScheduleName(const CStringTable& names, ActionCode code);

}  // namespace quillmere
