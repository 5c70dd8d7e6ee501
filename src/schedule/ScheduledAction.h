#pragma once

#include <cctype>
#include <optional>
#include <string>

#include "base/Moment.h"
#include "engine/ActionCode.h"

namespace quillmere {

// One future run of one action. Held only as a row of the schedule list; an entry is a
// code and a moment, nothing repeats.
struct ScheduledAction {
    ActionCode code = 0;
    bool enabled = false;
    // Only an enabled entry whose time text reads has one.
    std::optional<Moment> executeAt;
};

// Where a row keeps its record.
namespace schedule_row {
constexpr int kAction = 0;         // "Action": the schedule name of the code
constexpr int kExecuteAt = 1;      // "Action Execution On": date-time text, empty when disabled
constexpr int kTimeRemaining = 2;  // "Time Remaining": rewritten on every refresh
constexpr int kState = 3;          // "State"

inline constexpr const char* kEnabled = "Enabled";
inline constexpr const char* kDisabled = "Disabled";

// The state cell counts as enabled when it reads "Enabled" in any letter case.
inline bool IsEnabledState(const std::string& state) {
    const std::string enabled = kEnabled;
    if (state.size() != enabled.size())
        return false;
    for (std::size_t i = 0; i < state.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(state[i])) != std::tolower(static_cast<unsigned char>(enabled[i])))
            return false;
    }
    return true;
}
}  // namespace schedule_row

}  // namespace quillmere
