#pragma once

#include <optional>
#include <string>
#include <vector>

#include "daily/DailyAction.h"
#include "schedule/PlainScheduleRows.h"

namespace quillmere::test {

// The states that the killed writer saves and its parent reads back: change n (odd n) is
// a schedule, change n (even n) a daily actions list, each telling its n from its content
// alone, so a file read after a kill says which change it holds.
namespace save_kill {

// Enough entries that a kill often lands inside a save.
inline constexpr int kScheduleRows = 200;
inline constexpr int kDailyEntries = 60;

CPlainScheduleRows ScheduleFor(long long change);
std::vector<DailyAction> DailyFor(long long change);

// The change the file holds, read with the program's own readers; none when the file
// is missing, does not read, or matches no change (torn, mixed, damaged).
std::optional<long long> ScheduleChangeIn(const std::string& path);
std::optional<long long> DailyChangeIn(const std::string& path);

}  // namespace save_kill
}  // namespace quillmere::test
