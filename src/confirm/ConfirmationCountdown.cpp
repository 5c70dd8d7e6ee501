#include "confirm/ConfirmationCountdown.h"

#include <climits>
#include <utility>

#include "schedule/ScheduleChoice.h"
#include "settings/AppTitle.h"
#include "settings/SettingsKeys.h"

namespace quillmere {

CConfirmationCountdown::CConfirmationCountdown(std::string actionName, int durationSeconds)
    : actionName_(std::move(actionName)), duration_(DurationFromSetting(durationSeconds)), remaining_(duration_) {}

int CConfirmationCountdown::DurationFromSetting(int seconds) {
    if (seconds < 0 || seconds > kMaxDuration)
        return InfoOf(Setting::ConfirmationDuration).number;
    return seconds;
}

std::optional<int> CConfirmationCountdown::SecondsNextTimeFromText(const std::string& text) {
    // Five digits already pass the top; more would only overflow.
    if (text.empty() || text.size() > 5)
        return std::nullopt;
    int seconds = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        seconds = seconds * 10 + (c - '0');
    }
    if (seconds > kMaxDuration)
        return std::nullopt;
    return seconds;
}

std::string CConfirmationCountdown::DoItNowRefusal(const std::string& secondsText) {
    // Any integer that fits passes; what is stored is decided as the box changes.
    return ReadIntegerField(secondsText, INT_MIN, INT_MAX).value ? std::string() : std::string(kEnterInteger);
}

std::string CConfirmationCountdown::Caption() { return std::string(kAppTitle) + " - Action Confirmation"; }

long long CConfirmationCountdown::DelayToNextTick(long long elapsedMs, int tickMs) {
    if (tickMs < 1)
        tickMs = 1;
    if (elapsedMs < 0)
        elapsedMs = 0;
    const long long nextTick = (elapsedMs / tickMs + 1) * tickMs;
    return nextTick - elapsedMs;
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
