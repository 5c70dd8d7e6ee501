#pragma once

#include <windows.h>

#include <optional>

#include "base/Moment.h"
#include "daily/Battery.h"
#include "daily/HibernateResumeChoice.h"
#include "win32/Dialog.h"

namespace quillmere {
class CAppSettings;
class IClock;
class IPowerStatus;
}  // namespace quillmere

namespace quillmere::win32 {

// The modal dialog that asks when the computer is to wake up again: after a number of
// hours and minutes, or at a date and time. Its rules and texts are core's
// CHibernateResumeChoice; the note below follows the power status every second.
class CDlgHibernateAndResume : public CDialog {
public:
    // Everything outlives the dialog.
    struct Services {
        CAppSettings& settings;
        const IClock& clock;
        IPowerStatus& powerStatus;
    };

    static constexpr UINT_PTR kPowerTimer = 1;

    explicit CDlgHibernateAndResume(const Services& services);

    // After IDOK: the wake time, none when it is no date and time the program can handle.
    const std::optional<Moment>& WakeTime() const { return wakeTime_; }

protected:
    bool OnInitDialog() override;
    void OnCommand(int id, int notifyCode) override;
    void OnTimer(UINT_PTR timerId) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;

private:
    void ShowPowerNote();
    void ShowMessage(const char* text);
    void OnOk();

    CAppSettings& settings_;
    const IClock& clock_;
    CBattery battery_;
    CHibernateResumeChoice choice_;
    std::optional<Moment> wakeTime_;
};

}  // namespace quillmere::win32
