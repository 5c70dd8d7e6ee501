#pragma once

#include <functional>
#include <memory>
#include <string>

#include "confirm/IConfirmationWindow.h"

namespace quillmere {

class CAppSettings;
class CConfirmationCountdown;

// What the countdown dialog does, for both programs. Opening reads the stored length and
// starts counting against the clock; each tick shows the count and the tick after the last
// count accepts. A change of the seconds box stores the length for the next time at once
// and leaves the running count alone. Do It Now stops the count and accepts, unless the
// box holds no integer: then the user is told and the dialog waits. Cancel ends it.
class CConfirmationController {
public:
    // Milliseconds on a clock that never goes back.
    using MonotonicMs = std::function<long long()>;

    // The references outlive the controller. tickMs is one second of the countdown (tests
    // shorten it); without a clock the steady clock counts.
    CConfirmationController(IConfirmationWindow& window, CAppSettings& settings, int tickMs = 1000,
                            MonotonicMs now = {});
    ~CConfirmationController();

    void SetActionName(const std::string& name) { actionName_ = name; }

    void Open();
    void OnTick();
    void OnSecondsNextTimeChanged();
    void OnDoItNow();
    void OnCancel();

    // The countdown in progress; null before Open.
    const CConfirmationCountdown* Countdown() const { return countdown_.get(); }

private:
    void ShowCount();
    void ArmTimer(long long elapsedMs);
    void Finish(bool accepted);

    IConfirmationWindow& window_;
    CAppSettings& settings_;
    const int tickMs_;
    MonotonicMs now_;
    std::string actionName_;
    std::unique_ptr<CConfirmationCountdown> countdown_;
    long long openedMs_ = 0;
    // The length the seconds box last held, stored.
    int secondsNextTime_ = 0;
    // Gates saving: filling the box from the settings stores nothing.
    bool initialised_ = false;
    // Stopped by Do It Now or the end: a late tick must not count on, nor accept after a
    // cancel or a refusal.
    bool counting_ = false;
    bool ended_ = false;
};

}  // namespace quillmere
