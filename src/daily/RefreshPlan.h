#pragma once

#include <cstdint>
#include <optional>

#include "base/Moment.h"

namespace quillmere {

class CDailyCheck;

// The local second (as Moment::WholeSeconds) of the clock's next tick: the next second
// while someone watches the window, for the times remaining; else the second the
// schedule's next entry or a daily action can fall due, at the latest the next minute's
// start. The daily check learns the plan, so that it can tell a tick that came late from
// one that came when it was meant to.
std::int64_t PlanNextTick(std::int64_t nowSecond, bool watched, std::optional<Moment> scheduleDue,
                          CDailyCheck* daily);

}  // namespace quillmere
