#include "confirm/win32/DlgConfirmation.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "confirm/ConfirmationCountdown.h"
#include "confirm/win32/ConfirmResources.h"
#include "settings/AppSettings.h"
#include "settings/SettingsKeys.h"
#include "win32/MessageBox.h"

namespace quillmere::win32 {

CDlgConfirmation::CDlgConfirmation(CAppSettings& settings, std::string actionName, int tickMilliseconds)
    : CDialog(IDD_CONFIRMATION),
      settings_(settings),
      actionName_(std::move(actionName)),
      tickMs_(std::max(1, tickMilliseconds)) {
    // The template's progress bar and up-down need their classes registered.
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_PROGRESS_CLASS | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&classes);
}

CDlgConfirmation::~CDlgConfirmation() = default;

bool CDlgConfirmation::OnInitDialog() {
    const int duration = CConfirmationCountdown::DurationFromSetting(settings_.GetInt(Setting::ConfirmationDuration));
    countdown_ = std::make_unique<CConfirmationCountdown>(actionName_, duration);

    SetWindowTextA(Handle(), CConfirmationCountdown::Caption().c_str());
    SendDlgItemMessageA(Handle(), IDC_CONFIRM_SECONDS, EM_LIMITTEXT, 4, 0);
    // Up raises the count: the control's own default range runs the other way.
    SendDlgItemMessageA(Handle(), IDC_CONFIRM_SPIN, UDM_SETRANGE32, 0, CConfirmationCountdown::kMaxDuration);
    SendDlgItemMessageA(Handle(), IDC_CONFIRM_SPIN, UDM_SETPOS32, 0, duration);
    SetDlgItemInt(Handle(), IDC_CONFIRM_SECONDS, static_cast<UINT>(duration), FALSE);
    initialised_ = true;

    const HWND bar = Item(IDC_CONFIRM_PROGRESS);
    SendMessageA(bar, PBM_SETRANGE32, 0, countdown_->BarMaximum());
    SendMessageA(bar, PBM_SETPOS, 0, 0);

    opened_ = std::chrono::steady_clock::now();
    ArmTimer(0);

    // The program usually sits hidden in the tray when this opens: above all, in front.
    SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetActiveWindow(Handle());
    SetForegroundWindow(Handle());
    // The dialog manager puts the focus on the first control, "Do It Now".
    return true;
}

void CDlgConfirmation::OnCommand(int id, int notifyCode) {
    if (id == IDOK) {
        OnDoItNow();
        return;
    }
    if (id == IDCANCEL) {
        Finish(IDCANCEL);
        return;
    }
    // The running countdown keeps its length; the new one applies next time. A box
    // that holds no length yet (emptied while typing) stores nothing.
    if (id == IDC_CONFIRM_SECONDS && notifyCode == EN_CHANGE && initialised_) {
        if (const std::optional<int> seconds =
                CConfirmationCountdown::SecondsNextTimeFromText(ItemText(IDC_CONFIRM_SECONDS)))
            settings_.SetInt(Setting::ConfirmationDuration, *seconds);
    }
}

void CDlgConfirmation::OnTimer(UINT_PTR timerId) {
    if (timerId != kTimerId || !countdown_ || countdown_->Finished())
        return;
    const long long elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - opened_).count();
    const int progressBefore = countdown_->Progress();
    // After a blocked loop this jumps straight to the state for the time really passed.
    countdown_->AdvanceTo(elapsedMs / tickMs_);
    if (countdown_->Progress() != progressBefore)
        ShowState();
    if (countdown_->Finished()) {
        Finish(IDOK);
        return;
    }
    ArmTimer(elapsedMs);
}

void CDlgConfirmation::ArmTimer(long long elapsedMs) {
    // A window timer fires early or late by its granularity: re-armed to each boundary,
    // the count keeps to the clock.
    const long long delay = CConfirmationCountdown::DelayToNextTick(elapsedMs, tickMs_);
    SetTimer(Handle(), kTimerId, static_cast<UINT>(std::min<long long>(delay, tickMs_)), nullptr);
}

void CDlgConfirmation::OnDoItNow() {
    // The count stops first: a refused box leaves the dialog open, waiting for the user.
    KillTimer(Handle(), kTimerId);
    const std::string refusal = CConfirmationCountdown::DoItNowRefusal(ItemText(IDC_CONFIRM_SECONDS));
    if (refusal.empty()) {
        Finish(IDOK);
        return;
    }
    CMessageBox::Inform(Handle(), refusal);
    const HWND seconds = Item(IDC_CONFIRM_SECONDS);
    SetFocus(seconds);
    SendMessageA(seconds, EM_SETSEL, 0, -1);
}

void CDlgConfirmation::ShowState() {
    SetItemText(IDC_CONFIRM_STATUS, countdown_->StatusText());
    SendDlgItemMessageA(Handle(), IDC_CONFIRM_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(countdown_->Progress()), 0);
}

void CDlgConfirmation::Finish(INT_PTR result) {
    // Ended is ended: no tick may accept after a cancel.
    KillTimer(Handle(), kTimerId);
    End(result);
}

}  // namespace quillmere::win32
