#pragma once

#include <string>

#include "confirm/ConfirmationController.h"
#include "confirm/IConfirmationWindow.h"
#include "win32/Dialog.h"

namespace quillmere {
class CAppSettings;
}  // namespace quillmere

namespace quillmere::win32 {

// The countdown shown before an action runs: "Do It Now", "Cancel", a progress bar and
// the seconds to count next time. DoModal gives IDOK when the action is to run. What the
// countdown and its controls do is core's CConfirmationController's.
class CDlgConfirmation : public CDialog, private IConfirmationWindow {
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
    // IConfirmationWindow
    void ShowStatus(const std::string& text) override;
    void ShowProgress(int value, int maximum) override;
    void ShowSecondsNextTime(int seconds) override;
    std::string SecondsNextTime() const override;
    void ArmTimer(int delayMs) override;
    void StopTimer() override;
    void TakeForeground() override;
    void Inform(const std::string& text) override;
    void SelectSecondsNextTime() override;
    void Close(bool accepted) override;

    CConfirmationController controller_;
};

}  // namespace quillmere::win32
