#include "confirm/ConfirmationController.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

#include "confirm/ConfirmationCountdown.h"
#include "settings/AppSettings.h"
#include "settings/SettingsKeys.h"

namespace quillmere {

namespace {

long long SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool IsNumber(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

CConfirmationController::CConfirmationController(IConfirmationWindow& window, CAppSettings& settings, int tickMs,
                                                 MonotonicMs now)
    : window_(window), settings_(settings), tickMs_(std::max(1, tickMs)), now_(now ? std::move(now) : SteadyMs) {}

CConfirmationController::~CConfirmationController() = default;

void CConfirmationController::Open() {
    const int duration = CConfirmationCountdown::DurationFromSetting(settings_.GetInt(Setting::ConfirmationDuration));
    countdown_ = std::make_unique<CConfirmationCountdown>(actionName_, duration);
    ended_ = false;
    counting_ = true;

    initialised_ = false;
    secondsNextTime_ = duration;
    window_.ShowSecondsNextTime(duration);
    initialised_ = true;

    window_.ShowStatus(std::string());
    window_.ShowProgress(0, countdown_->BarMaximum());

    openedMs_ = now_();
    ArmTimer(0);
    // The program usually sits hidden in the tray when this opens.
    window_.TakeForeground();
}

void CConfirmationController::OnTick() {
    if (!countdown_ || !counting_)
        return;
    const long long elapsedMs = now_() - openedMs_;
    const int progressBefore = countdown_->Progress();
    // After a blocked loop this jumps straight to the state for the time really passed.
    countdown_->AdvanceTo(elapsedMs / tickMs_);
    // The last state is shown once more as the dialog ends.
    if (countdown_->Progress() != progressBefore || countdown_->Finished())
        ShowCount();
    if (countdown_->Finished()) {
        Finish(true);
        return;
    }
    ArmTimer(elapsedMs);
}

void CConfirmationController::OnSecondsNextTimeChanged() {
    // The running countdown keeps its length; the new one applies next time. A box that
    // holds no length yet (emptied while typing) stores nothing.
    if (!initialised_)
        return;
    const std::string text = window_.SecondsNextTime();
    if (const std::optional<int> seconds = CConfirmationCountdown::SecondsNextTimeFromText(text)) {
        settings_.SetInt(Setting::ConfirmationDuration, *seconds);
        secondsNextTime_ = *seconds;
    } else if (IsNumber(text)) {
        // Digits past the top are taken back, so the box never shows a length it does not
        // store (the Qt box refuses the key that would make them).
        window_.ShowSecondsNextTime(secondsNextTime_);
    }
}

void CConfirmationController::OnDoItNow() {
    if (ended_)
        return;
    // The count stops first: a refused box leaves the dialog open, waiting for the user.
    counting_ = false;
    window_.StopTimer();
    const std::string refusal = CConfirmationCountdown::DoItNowRefusal(window_.SecondsNextTime());
    if (refusal.empty()) {
        Finish(true);
        return;
    }
    window_.Inform(refusal);
    window_.SelectSecondsNextTime();
}

void CConfirmationController::OnCancel() {
    if (!ended_)
        Finish(false);
}

void CConfirmationController::ShowCount() {
    window_.ShowStatus(countdown_->StatusText());
    window_.ShowProgress(countdown_->Progress(), countdown_->BarMaximum());
}

void CConfirmationController::ArmTimer(long long elapsedMs) {
    // A timer fires early or late by its granularity: re-armed to each boundary, the count
    // keeps to the clock.
    window_.ArmTimer(static_cast<int>(CConfirmationCountdown::DelayToNextTick(elapsedMs, tickMs_)));
}

void CConfirmationController::Finish(bool accepted) {
    ended_ = true;
    counting_ = false;
    window_.StopTimer();
    window_.Close(accepted);
}

}  // namespace quillmere
