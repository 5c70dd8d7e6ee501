#pragma once

namespace quillmere {

// The battery flag of the power-status record: 1 high (above 66%), 2 low (below 33%),
// 4 critical (below 5%, with low), 8 charging, 128 no battery.
namespace battery {
constexpr int kHigh = 1;
constexpr int kLow = 2;
constexpr int kCritical = 4;
constexpr int kCharging = 8;
constexpr int kNoBattery = 128;
}  // namespace battery

constexpr int BatteryFlag(int percent, bool charging) {
    int flag = charging ? battery::kCharging : 0;
    if (percent > 66)
        flag |= battery::kHigh;
    if (percent < 33)
        flag |= battery::kLow;
    if (percent < 5)
        flag |= battery::kCritical;
    return flag;
}

}  // namespace quillmere
