#include "confirm/win32/DlgConfirmation.h"

#include <commctrl.h>

#include "confirm/ConfirmationCountdown.h"
#include "confirm/win32/ConfirmResources.h"
#include "settings/AppSettings.h"
#include "settings/SettingsKeys.h"
#include "win32/MessageBox.h"

namespace quillmere::win32 {

CDlgConfirmation::CDlgConfirmation(CAppSettings& settings, std::string actionName, int tickMilliseconds)
    : CDialog(IDD_CONFIRMATION), controller_(*this, settings, tickMilliseconds) {
    controller_.SetActionName(actionName);
    // The template's progress bar and up-down need their classes registered.
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_PROGRESS_CLASS | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&classes);
}

CDlgConfirmation::~CDlgConfirmation() = default;

bool CDlgConfirmation::OnInitDialog() {
    SetWindowTextA(Handle(), CConfirmationCountdown::Caption().c_str());
    SendDlgItemMessageA(Handle(), IDC_CONFIRM_SECONDS, EM_LIMITTEXT, 4, 0);
    // Up raises the count: the control's own default range runs the other way.
    SendDlgItemMessageA(Handle(), IDC_CONFIRM_SPIN, UDM_SETRANGE32, 0, CConfirmationCountdown::kMaxDuration);
    controller_.Open();
    // The dialog manager puts the focus on the first control, "Do It Now".
    return true;
}

void CDlgConfirmation::OnCommand(int id, int notifyCode) {
    if (id == IDOK)
        controller_.OnDoItNow();
    else if (id == IDCANCEL)
        controller_.OnCancel();
    else if (id == IDC_CONFIRM_SECONDS && notifyCode == EN_CHANGE)
        controller_.OnSecondsNextTimeChanged();
}

void CDlgConfirmation::OnTimer(UINT_PTR timerId) {
    if (timerId == kTimerId)
        controller_.OnTick();
}

void CDlgConfirmation::ShowStatus(const std::string& text) { SetItemText(IDC_CONFIRM_STATUS, text); }

void CDlgConfirmation::ShowProgress(int value, int maximum) {
    const HWND bar = Item(IDC_CONFIRM_PROGRESS);
    SendMessageA(bar, PBM_SETRANGE32, 0, maximum);
    SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(value), 0);
}

void CDlgConfirmation::ShowSecondsNextTime(int seconds) {
    SendDlgItemMessageA(Handle(), IDC_CONFIRM_SPIN, UDM_SETPOS32, 0, seconds);
    SetDlgItemInt(Handle(), IDC_CONFIRM_SECONDS, static_cast<UINT>(seconds), FALSE);
    // The caret after the digits, as the user goes on typing there.
    const HWND box = Item(IDC_CONFIRM_SECONDS);
    const int length = GetWindowTextLengthA(box);
    SendMessageA(box, EM_SETSEL, static_cast<WPARAM>(length), length);
}

std::string CDlgConfirmation::SecondsNextTime() const { return ItemText(IDC_CONFIRM_SECONDS); }

// A window timer repeats: the controller re-arms it at every tick.
void CDlgConfirmation::ArmTimer(int delayMs) { SetTimer(Handle(), kTimerId, static_cast<UINT>(delayMs), nullptr); }

void CDlgConfirmation::StopTimer() { KillTimer(Handle(), kTimerId); }

void CDlgConfirmation::TakeForeground() {
    SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetActiveWindow(Handle());
    SetForegroundWindow(Handle());
}

void CDlgConfirmation::Inform(const std::string& text) { CMessageBox::Inform(Handle(), text); }

void CDlgConfirmation::SelectSecondsNextTime() {
    const HWND seconds = Item(IDC_CONFIRM_SECONDS);
    SetFocus(seconds);
    SendMessageA(seconds, EM_SETSEL, 0, -1);
}

void CDlgConfirmation::Close(bool accepted) { End(accepted ? IDOK : IDCANCEL); }

}  // namespace quillmere::win32
