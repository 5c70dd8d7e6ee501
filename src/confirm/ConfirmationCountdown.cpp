#include "confirm/ConfirmationCountdown.h"

#include <utility>

#include "settings/SettingsKeys.h"

namespace quillmere {

CConfirmationCountdown::CConfirmationCountdown(std::string actionName, int durationSeconds)
    : actionName_(std::move(actionName)), duration_(DurationFromSetting(durationSeconds)), remaining_(duration_) {}

int CConfirmationCountdown::DurationFromSetting(int seconds) {
    if (seconds < 0 || seconds > kMaxDuration)
        return InfoOf(Setting::ConfirmationDuration).number;
    return seconds;
}

void CConfirmationCountdown::AdvanceTo(long long elapsedSeconds) {
    while (!finished_ && ticks_ < elapsedSeconds) {
        ++ticks_;
        Tick();
    }
}

void CConfirmationCountdown::Tick() {
    if (remaining_ == 0) {
        finished_ = true;
        return;
    }
    ++progress_;
    statusText_ = "Action " + actionName_ + " will be performed in " + std::to_string(remaining_) + " Seconds.";
    --remaining_;
}

}  // namespace quillmere
