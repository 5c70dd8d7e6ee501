#include "confirm/ConfirmationCountdown.h"

#include <utility>

namespace quillmere {

CConfirmationCountdown::CConfirmationCountdown(std::string actionName, int durationSeconds)
    : actionName_(std::move(actionName)), duration_(ClampDuration(durationSeconds)), remaining_(duration_) {}

int CConfirmationCountdown::ClampDuration(int seconds) {
    if (seconds < 0)
        return 0;
    return seconds > kMaxDuration ? kMaxDuration : seconds;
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
