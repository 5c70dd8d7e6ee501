#include "daily/win32/DlgDailyActions.h"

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
    : CDialog(IDD_DAILY_ACTIONS), controller_(*this, services) {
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
    if (HICON icon = LoadIconA(ResourceModule(), MAKEINTRESOURCEA(kProgramIcon))) {
        SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    CreateColumns();
    controller_.Open();
    SetTimer(Handle(), kClockTimer, CDailyActionsController::kFirstTickMs, nullptr);
    // The controller has set the focus.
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

void CDlgDailyActions::OnCommand(int id, int /*notifyCode*/) {
    switch (id) {
    case IDC_DAILY_ADD: controller_.OnAdd(); break;
    case IDC_DAILY_DELETE: controller_.OnDelete(); break;
    // There is no OK: Enter reaches the default button, "&Add Action".
    case IDCANCEL: End(IDCANCEL); break;
    default: break;
    }
}

void CDlgDailyActions::OnTimer(UINT_PTR timerId) {
    // The same timer again, for the next tick.
    if (timerId == kClockTimer)
        SetTimer(Handle(), kClockTimer, static_cast<UINT>(controller_.OnTick()), nullptr);
}

bool CDlgDailyActions::OnMessage(UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/, INT_PTR* /*result*/) {
    if (message == WM_DESTROY)
        KillTimer(Handle(), kClockTimer);
    return false;
}

void CDlgDailyActions::ShowActionNames(const std::vector<std::string>& names) {
    const HWND choice = Item(IDC_DAILY_ACTION);
    SendMessageA(choice, CB_RESETCONTENT, 0, 0);
    for (const std::string& name : names)
        SendMessageA(choice, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

void CDlgDailyActions::ShowRows(const std::vector<RowCells>& rows) {
    const HWND list = Item(IDC_DAILY_LIST);
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        LVITEMA item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = static_cast<int>(i);
        item.iImage = 0;
        item.pszText = const_cast<char*>(rows[i][0].c_str());
        const int row = static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        if (row < 0)
            continue;
        for (std::size_t column = 1; column < rows[i].size(); ++column)
            SetCell(list, row, static_cast<int>(column), rows[i][column]);
    }
}

std::optional<std::size_t> CDlgDailyActions::ChosenAction() const {
    const auto selected = SendMessageA(Item(IDC_DAILY_ACTION), CB_GETCURSEL, 0, 0);
    if (selected < 0)
        return std::nullopt;
    return static_cast<std::size_t>(selected);
}

void CDlgDailyActions::ClearChosenAction() {
    SendMessageA(Item(IDC_DAILY_ACTION), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

Moment CDlgDailyActions::PickedTime() const { return PickerTime(IDC_DAILY_TIME); }

void CDlgDailyActions::SetPickedTime(const Moment& time) { SetPickerTime(IDC_DAILY_TIME, time); }

std::string CDlgDailyActions::Comment() const { return ItemText(IDC_DAILY_COMMENT); }

void CDlgDailyActions::SetComment(const std::string& text) { SetItemText(IDC_DAILY_COMMENT, text); }

std::optional<std::size_t> CDlgDailyActions::SelectedRow() const {
    const auto row = SendMessageA(Item(IDC_DAILY_LIST), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
    if (row < 0)
        return std::nullopt;
    return static_cast<std::size_t>(row);
}

void CDlgDailyActions::ShowTimeNow(const std::string& text) { SetItemText(IDC_DAILY_TIME_NOW, text); }

void CDlgDailyActions::Focus(Field field) { SetFocus(Item(field == Field::Rows ? IDC_DAILY_LIST : IDC_DAILY_ACTION)); }

void CDlgDailyActions::Tell(const std::string& text, Notice notice) {
    Ask(text, MB_OK | (notice == Notice::Warning ? MB_ICONWARNING : MB_ICONINFORMATION));
}

bool CDlgDailyActions::Confirm(const std::string& text) { return Ask(text, MB_YESNO | MB_ICONQUESTION) == IDYES; }

void CDlgDailyActions::SetBusy(bool busy) {
    if (busy)
        busy_.emplace();
    else
        busy_.reset();
}

int CDlgDailyActions::Ask(const std::string& text, UINT style) {
    MessageBoxRequest box;
    box.owner = Handle();
    box.title = kAppTitle;
    box.text = text;
    box.style = style;
    return CMessageBox::Ask(box);
}

}  // namespace quillmere::win32
