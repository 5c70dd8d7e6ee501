#include "daily/win32/DlgHibernateAndResume.h"

#include <commctrl.h>

#include <string>

#include "daily/win32/DailyResources.h"
#include "system/IClock.h"
#include "win32/MessageBox.h"

namespace quillmere::win32 {
namespace {

// The program's icon, from the frame's resources.
constexpr int kProgramIcon = 128;
// The hours are not bounded by the rules; the spin stops somewhere.

}  // namespace

CDlgHibernateAndResume::CDlgHibernateAndResume(const Services& services)
    : CDialog(IDD_HIBERNATE_RESUME),
      settings_(services.settings),
      clock_(services.clock),
      battery_(services.powerStatus) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_DATE_CLASSES | ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
}

bool CDlgHibernateAndResume::OnInitDialog() {
    choice_ = CHibernateResumeChoice::Load(settings_);
    SendMessageA(Item(IDC_RESUME_AFTER), BM_SETCHECK,
                 choice_.option == CHibernateResumeChoice::kAfter ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageA(Item(IDC_RESUME_AT), BM_SETCHECK,
                 choice_.option == CHibernateResumeChoice::kAt ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageA(Item(IDC_RESUME_HOURS_SPIN), UDM_SETRANGE32, 0, CHibernateResumeChoice::kMaxSpinHours);
    SendMessageA(Item(IDC_RESUME_MINUTES_SPIN), UDM_SETRANGE32, 0, CHibernateResumeChoice::kMaxMinutes);
    SetItemText(IDC_RESUME_HOURS, std::to_string(choice_.hours));
    SetItemText(IDC_RESUME_MINUTES, std::to_string(choice_.minutes));

    const std::string title = hibernate::texts::Title();
    SetWindowTextA(Handle(), title.c_str());
    if (HICON icon = LoadIconA(ResourceModule(), MAKEINTRESOURCEA(kProgramIcon))) {
        SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    const Moment now = clock_.Now();
    SetPickerTime(IDC_RESUME_DATE, now);
    SetPickerTime(IDC_RESUME_TIME, now);
    SetTimer(Handle(), kPowerTimer, 1000, nullptr);
    ShowPowerNote();
    return true;
}

void CDlgHibernateAndResume::ShowPowerNote() {
    battery_.Refresh();
    SetItemText(IDC_RESUME_NOTE, PowerStatusNote(battery_.AcLineStatus()));
}

void CDlgHibernateAndResume::OnCommand(int id, int /*notifyCode*/) {
    switch (id) {
    case IDOK: OnOk(); break;
    case IDCANCEL: End(IDCANCEL); break;
    default: break;
    }
}

void CDlgHibernateAndResume::OnTimer(UINT_PTR timerId) {
    if (timerId == kPowerTimer)
        ShowPowerNote();
}

bool CDlgHibernateAndResume::OnMessage(UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/, INT_PTR* /*result*/) {
    if (message == WM_DESTROY)
        KillTimer(Handle(), kPowerTimer);
    return false;
}

void CDlgHibernateAndResume::ShowMessage(const char* text) { CMessageBox::Inform(Handle(), text); }

void CDlgHibernateAndResume::OnOk() {
    if (const auto error = choice_.ReadFields(ItemText(IDC_RESUME_HOURS), ItemText(IDC_RESUME_MINUTES))) {
        ShowMessage(error->message);
        const HWND field = Item(error->inHours ? IDC_RESUME_HOURS : IDC_RESUME_MINUTES);
        SetFocus(field);
        SendMessageA(field, EM_SETSEL, 0, -1);
        return;
    }
    const bool at = SendMessageA(Item(IDC_RESUME_AT), BM_GETCHECK, 0, 0) == BST_CHECKED;
    choice_.option = at ? CHibernateResumeChoice::kAt : CHibernateResumeChoice::kAfter;
    const CHibernateResumeChoice::Outcome outcome =
        choice_.Accept(clock_.Now(), PickerTime(IDC_RESUME_DATE), PickerTime(IDC_RESUME_TIME));
    if (!outcome.accepted) {
        ShowMessage(hibernate::texts::kNotInFuture);
        return;
    }
    choice_.Save(settings_);
    wakeTime_ = outcome.wakeTime;
    End(IDOK);
}

}  // namespace quillmere::win32
