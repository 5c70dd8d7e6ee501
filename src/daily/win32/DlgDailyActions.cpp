#include "daily/win32/DlgDailyActions.h"

#include <string>
#include <vector>

#include "daily/DailyActionsTexts.h"
#include "daily/win32/DailyResources.h"
#include "schedule/win32/ScheduleImageList.h"
#include "settings/AppTitle.h"
#include "system/IClock.h"
#include "system/IDateTimeText.h"
#include "win32/MessageBox.h"
#include "win32/WaitCursor.h"

namespace quillmere::win32 {
namespace {

// The program's icon, from the frame's resources.
constexpr int kProgramIcon = 128;
// Full-row selection, hot-track selection and info tips.
constexpr DWORD kExtendedStyles = LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT | LVS_EX_INFOTIP;

void SetCell(HWND list, int row, int column, const std::string& text) {
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = const_cast<char*>(text.c_str());
    SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

CDlgDailyActions::CDlgDailyActions(const Services& services)
    : CDialog(IDD_DAILY_ACTIONS),
      clock_(services.clock),
      dateTime_(services.dateTime),
      list_(services.settings, services.file, services.dateTime, services.changed) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_DATE_CLASSES | ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
}

CDlgDailyActions::~CDlgDailyActions() {
    // The list view shares them: they outlive its window.
    if (largeImages_)
        ImageList_Destroy(largeImages_);
    if (smallImages_)
        ImageList_Destroy(smallImages_);
}

bool CDlgDailyActions::OnInitDialog() {
    ResetChoice();
    if (HICON icon = LoadIconA(ResourceModule(), MAKEINTRESOURCEA(kProgramIcon))) {
        SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    {
        const CWaitCursor wait;
        const HWND choice = Item(IDC_DAILY_ACTION);
        for (const std::string& name : list_.ActionNames())
            SendMessageA(choice, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    CreateColumns();
    {
        const CWaitCursor wait;
        list_.Fill();
        ShowRows();
    }
    // The line stays empty for the first second, then follows the clock.
    SetTimer(Handle(), kClockTimer, 1000, nullptr);
    SetFocus(Item(IDC_DAILY_ACTION));
    return false;
}

void CDlgDailyActions::CreateColumns() {
    const HWND list = Item(IDC_DAILY_LIST);
    largeImages_ = MakeScheduleImageList(true);
    smallImages_ = MakeScheduleImageList(false);
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(largeImages_));
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(smallImages_));
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, kExtendedStyles, kExtendedStyles);
    int index = 0;
    for (const daily::texts::Column& column : daily::texts::kColumns) {
        LVCOLUMNA heading{};
        heading.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        heading.fmt = LVCFMT_LEFT;
        heading.cx = column.width;
        heading.pszText = const_cast<char*>(column.title);
        heading.iSubItem = index;
        SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&heading));
        ++index;
    }
}

void CDlgDailyActions::ShowRows() {
    const HWND list = Item(IDC_DAILY_LIST);
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    const std::vector<DailyAction>& rows = list_.Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string number = CDailyActionsList::SerialNumber(i);
        LVITEMA item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = static_cast<int>(i);
        item.iImage = 0;
        item.pszText = const_cast<char*>(number.c_str());
        const int row = static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        if (row < 0)
            continue;
        SetCell(list, row, 1, rows[i].actionName);
        SetCell(list, row, 2, rows[i].timeText);
        SetCell(list, row, 3, rows[i].comment);
    }
}

void CDlgDailyActions::ResetChoice() {
    SendMessageA(Item(IDC_DAILY_ACTION), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetItemText(IDC_DAILY_COMMENT, "");
    SetPickerTime(IDC_DAILY_TIME, clock_.Now());
}

void CDlgDailyActions::OnCommand(int id, int /*notifyCode*/) {
    switch (id) {
    case IDC_DAILY_ADD: OnAdd(); break;
    case IDC_DAILY_DELETE: OnDelete(); break;
    // There is no OK: Enter reaches the default button, "&Add Action".
    case IDCANCEL: End(IDCANCEL); break;
    default: break;
    }
}

void CDlgDailyActions::OnTimer(UINT_PTR timerId) {
    if (timerId == kClockTimer)
        SetItemText(IDC_DAILY_TIME_NOW, dateTime_.FormatDateTime(clock_.Now()));
}

bool CDlgDailyActions::OnMessage(UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/, INT_PTR* /*result*/) {
    if (message == WM_DESTROY)
        KillTimer(Handle(), kClockTimer);
    return false;
}

int CDlgDailyActions::Ask(const std::string& text, UINT style) {
    MessageBoxRequest box;
    box.owner = Handle();
    box.title = kAppTitle;
    box.text = text;
    box.style = style;
    return CMessageBox::Ask(box);
}

void CDlgDailyActions::OnAdd() {
    const HWND choice = Item(IDC_DAILY_ACTION);
    const auto selected = SendMessageA(choice, CB_GETCURSEL, 0, 0);
    if (selected == CB_ERR) {
        Ask(daily::texts::kNoActionChosen, MB_OK | MB_ICONINFORMATION);
        SetFocus(choice);
        return;
    }
    const auto length = SendMessageA(choice, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0);
    std::string name(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    SendMessageA(choice, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(name.data()));
    name.resize(static_cast<std::size_t>(length > 0 ? length : 0));

    const Moment time = PickerTime(IDC_DAILY_TIME);
    std::error_code saved;
    {
        const CWaitCursor wait;
        saved = list_.Add(name, time, ItemText(IDC_DAILY_COMMENT));
    }
    // The choices stay for another try.
    if (saved) {
        ReportSave(saved);
        return;
    }
    ShowRows();
    ResetChoice();
    SetFocus(choice);
}

void CDlgDailyActions::OnDelete() {
    const HWND list = Item(IDC_DAILY_LIST);
    const auto row = SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
    if (row < 0) {
        Ask(daily::texts::kNoRowSelected, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (Ask(daily::texts::kConfirmDelete, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    std::error_code saved;
    {
        const CWaitCursor wait;
        saved = list_.Delete(static_cast<std::size_t>(row));
        ShowRows();
    }
    if (saved)
        ReportSave(saved);
    SetFocus(list);
}

void CDlgDailyActions::ReportSave(const std::error_code& saved) {
    // What is in effect is what the file holds: the list goes back to that.
    list_.Fill();
    ShowRows();
    Ask(daily::texts::SaveFailureMessage(list_.FilePath(), saved), MB_OK | MB_ICONWARNING);
}

}  // namespace quillmere::win32
