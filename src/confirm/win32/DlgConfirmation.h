#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "win32/Dialog.h"

namespace quillmere {
class CAppSettings;
class CConfirmationCountdown;
}  // namespace quillmere

namespace quillmere::win32 {

// The countdown shown before an action runs: "Do It Now", "Cancel", a progress bar and
// the seconds to count next time. DoModal gives IDOK when the action is to run.
class CDlgConfirmation : public CDialog {
public:
    // tickMilliseconds is one second of the countdown; tests shorten it.
    CDlgConfirmation(CAppSettings& settings, std::string actionName, int tickMilliseconds = 1000);
    ~CDlgConfirmation() override;

    // The countdown's timer.
    static constexpr UINT_PTR kTimerId = 2;

protected:
    bool OnInitDialog() override;
    void OnCommand(int id, int notifyCode) override;
    void OnTimer(UINT_PTR timerId) override;

private:
    void ArmTimer(long long elapsedMs);
    // Do It Now and Enter: ends with IDOK unless the seconds box holds no integer.
    void OnDoItNow();
    void ShowState();
    void Finish(INT_PTR result);

    CAppSettings& settings_;
    std::string actionName_;
    const int tickMs_;
    std::unique_ptr<CConfirmationCountdown> countdown_;
    // Gates saving: filling the box from the settings stores nothing.
    bool initialised_ = false;
    std::chrono::steady_clock::time_point opened_;
};

}  // namespace quillmere::win32
