#include "schedule/win32/SchedulerView.h"

#include <algorithm>
#include <utility>

#include "commands/CommandIds.h"
#include "commands/CommandRouter.h"
#include "schedule/ScheduleChoice.h"
#include "schedule/ScheduleViewTexts.h"
#include "schedule/win32/DlgScheduleAction.h"
#include "schedule/win32/ScheduleImageList.h"
#include "schedule/win32/ScheduleResources.h"
#include "settings/AppTitle.h"
#include "system/IClock.h"
#include "win32/Dialog.h"
#include "win32/MessageBox.h"

namespace quillmere::win32 {
namespace {

constexpr const char* kWindowClass = "QuillmereSchedulerView";
constexpr UINT kShowWarnings = WM_APP + 1;
constexpr UINT_PTR kListSubclassId = 1;
// Full-row selection, hot-track selection and info tips.
constexpr DWORD kExtendedStyles = LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT | LVS_EX_INFOTIP;

DWORD ListMode(int style) {
    switch (style) {
    case schedule_view::kSmallIconStyle: return LVS_SMALLICON;
    case schedule_view::kLargeIconStyle: return LVS_ICON;
    default: return LVS_REPORT;
    }
}

CSchedulerView::Dialogs RealDialogs(const CSchedulerView::Services& services) {
    CSchedulerView::Dialogs dialogs;
    dialogs.add = [services](HWND owner,
                             const CStringTable& names) -> std::optional<std::vector<ScheduleEntryRequest>> {
        CDlgScheduleAction dialog({services.settings, services.clock, services.dateTime, services.sound, names});
        if (dialog.DoModal(owner) != IDOK || !dialog.Accepted())
            return std::nullopt;
        return EntryRequests(dialog.Entries());
    };
    dialogs.edit = [services](HWND owner, const CStringTable& names,
                              const ScheduledAction& entry) -> std::optional<ScheduleEntryRequest> {
        CDlgScheduleAction dialog({services.settings, services.clock, services.dateTime, services.sound, names});
        dialog.EditEntry(entry);
        if (dialog.DoModal(owner) != IDOK || !dialog.Accepted())
            return std::nullopt;
        return dialog.Replacement();
    };
    return dialogs;
}

}  // namespace

CSchedulerView::CSchedulerView(const Services& services, RunActionFunction runAction)
    : controller_(rows_, static_cast<IScheduleWindow&>(*this), services, std::move(runAction)),
      dialogs_(RealDialogs(services)) {}

CSchedulerView::~CSchedulerView() {
    life_.reset();
    if (window_)
        DestroyWindow(window_);
    else
        OnDestroy();
    if (largeImages_)
        ImageList_Destroy(largeImages_);
    if (smallImages_)
        ImageList_Destroy(smallImages_);
}

bool CSchedulerView::Create(HWND parent) {
    if (window_)
        return true;
    const HINSTANCE module = GetModuleHandleA(nullptr);
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSA windowClass{};
    if (!GetClassInfoA(module, kWindowClass, &windowClass)) {
        windowClass.lpfnWndProc = &CSchedulerView::WindowProc;
        windowClass.hInstance = module;
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kWindowClass;
        if (!RegisterClassA(&windowClass))
            return false;
    }
    window_ = CreateWindowExA(0, kWindowClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, parent, nullptr,
                              module, this);
    if (!window_ || !CreateList())
        return false;
    unsavedNotice_ = CreateWindowExA(0, "STATIC", "", WS_CHILD | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, window_,
                                     reinterpret_cast<HMENU>(IDC_SCHEDULE_UNSAVED), module, nullptr);
    if (unsavedNotice_)
        SendMessageA(unsavedNotice_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);

    controller_.Load();
    ShowTimeRemaining(controller_.TimeRemainingShown());
    return true;
}

bool CSchedulerView::CreateList() {
    RECT area{};
    GetClientRect(window_, &area);
    const HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
                                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL |
                                          LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS | LVS_OWNERDATA,
                                      0, 0, area.right, area.bottom, window_,
                                      reinterpret_cast<HMENU>(IDC_SCHEDULE_LIST), GetModuleHandleA(nullptr), nullptr);
    if (!list)
        return false;
    rows_.Attach(list);
    // The list scrolls itself (scroll bar, wheel, keys) without telling its parent.
    SetWindowSubclass(list, &CSchedulerView::ListProc, kListSubclassId, reinterpret_cast<DWORD_PTR>(this));

    // Pictures that cannot be made leave the rows without them.
    largeImages_ = MakeScheduleImageList(true);
    smallImages_ = MakeScheduleImageList(false);
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(largeImages_));
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(smallImages_));

    ShowDisplayStyle(controller_.DisplayStyle());
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, kExtendedStyles, kExtendedStyles);
    for (int column = 0; column < IScheduleRows::kColumns; ++column) {
        LVCOLUMNA heading{};
        heading.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        heading.fmt = LVCFMT_LEFT;
        heading.cx = schedule_view::kWidths[column];
        heading.pszText = const_cast<char*>(schedule_view::kHeadings[column]);
        heading.iSubItem = column;
        SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&heading));
    }
    return true;
}

LRESULT CALLBACK CSchedulerView::ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                          DWORD_PTR data) {
    const LRESULT result = DefSubclassProc(list, message, wParam, lParam);
    switch (message) {
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_SIZE:
    case LVM_SCROLL:
    case LVM_ENSUREVISIBLE: reinterpret_cast<CSchedulerView*>(data)->OnRowsInViewMoved(); break;
    case WM_NCDESTROY: RemoveWindowSubclass(list, &CSchedulerView::ListProc, id); break;
    default: break;
    }
    return result;
}

void CSchedulerView::OnRowsInViewMoved() {
    if (destroying_)
        return;
    const IScheduleRows::RowSpan span = rows_.VisibleRows();
    if (span.first == rowsInView_.first && span.end == rowsInView_.end)
        return;
    rowsInView_ = span;
    RefreshTexts();
}

LRESULT CALLBACK CSchedulerView::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        auto* view = static_cast<CSchedulerView*>(create->lpCreateParams);
        view->window_ = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
    }
    auto* self = reinterpret_cast<CSchedulerView*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return self->OnMessage(message, wParam, lParam);
}

LRESULT CSchedulerView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE: Layout(); return 0;
    case WM_CTLCOLORSTATIC:
        // The notice in the colours of a tip, apart from the rows.
        if (reinterpret_cast<HWND>(lParam) == unsavedNotice_ && unsavedNotice_) {
            const HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
            SetBkColor(dc, GetSysColor(COLOR_INFOBK));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_INFOBK));
        }
        break;
    case WM_SETFOCUS:
        if (rows_.Handle())
            SetFocus(rows_.Handle());
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // The list draws what the rows hold: it asks for the texts of the rows in view.
        if (LRESULT answer = 0; rows_.OnNotify(*header, answer))
            return answer;
        if (header->hwndFrom == rows_.Handle() && header->code == NM_DBLCLK)
            EditAction();
        else if (header->hwndFrom == rows_.Handle() && header->code == LVN_ENDSCROLL)
            OnRowsInViewMoved();
        return 0;
    }
    case kShowWarnings: ShowPendingWarnings(); return 0;
    case WM_DESTROY: OnDestroy(); return 0;
    default: break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

void CSchedulerView::OnDestroy() {
    if (destroying_)
        return;
    destroying_ = true;
    controller_.Close();
    if (rows_.Handle())
        RemoveWindowSubclass(rows_.Handle(), &CSchedulerView::ListProc, kListSubclassId);
    rows_.Attach(nullptr);
}

void CSchedulerView::ShowDisplayStyle(int style) {
    const HWND list = rows_.Handle();
    if (!list)
        return;
    const LONG_PTR styles = GetWindowLongPtrA(list, GWL_STYLE);
    SetWindowLongPtrA(list, GWL_STYLE, (styles & ~static_cast<LONG_PTR>(LVS_TYPEMASK)) | ListMode(style));
    // The control lays its rows out anew but leaves what the old style drew on the screen.
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    const int selected = rows_.Selected();
    if (selected >= 0)
        ShowRow(selected);
    // Only the report shows the times remaining.
    OnRowsInViewMoved();
}

void CSchedulerView::ShowTimeRemaining(bool shown) {
    // Cell 2 is still written by every refresh while the column is hidden.
    const int width = shown ? schedule_view::kWidths[2] : 0;
    if (rows_.Handle())
        SendMessageA(rows_.Handle(), LVM_SETCOLUMNWIDTH, schedule_row::kTimeRemaining, MAKELPARAM(width, 0));
}

void CSchedulerView::PostWarning(const std::string& text) {
    warnings_.push_back(text);
    if (window_)
        PostMessageA(window_, kShowWarnings, 0, 0);
}

void CSchedulerView::ShowPendingWarnings() {
    while (!warnings_.empty() && !destroying_) {
        MessageBoxRequest box;
        box.owner = window_;
        box.title = kAppTitle;
        box.text = warnings_.front();
        box.style = MB_OK | MB_ICONWARNING;
        warnings_.pop_front();
        const std::weak_ptr<int> alive = life_;
        CMessageBox::Ask(box);
        if (alive.expired())
            return;
    }
}

void CSchedulerView::TellBeforeExit(const std::string& text) {
    // The program ends once this is answered.
    MessageBoxRequest box;
    box.owner = window_;
    box.title = kAppTitle;
    box.text = text;
    box.style = MB_OK | MB_ICONWARNING;
    CMessageBox::Ask(box);
}

void CSchedulerView::ShowUnsavedNotice(const std::string& text) {
    if (!unsavedNotice_ || destroying_)
        return;
    SetWindowTextA(unsavedNotice_, text.c_str());
    if (NoticeShown() != !text.empty()) {
        ShowWindow(unsavedNotice_, text.empty() ? SW_HIDE : SW_SHOW);
        Layout();
    }
}

bool CSchedulerView::NoticeShown() const {
    // Its own state: a window hidden in the tray hides its children from IsWindowVisible.
    return unsavedNotice_ && (GetWindowLongPtrA(unsavedNotice_, GWL_STYLE) & WS_VISIBLE) != 0;
}

void CSchedulerView::Layout() {
    if (!window_ || !rows_.Handle())
        return;
    RECT area{};
    GetClientRect(window_, &area);
    int top = 0;
    if (NoticeShown()) {
        // Two lines of its font.
        TEXTMETRICA metrics{};
        if (const HDC dc = GetDC(unsavedNotice_)) {
            const HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
            GetTextMetricsA(dc, &metrics);
            SelectObject(dc, old);
            ReleaseDC(unsavedNotice_, dc);
        }
        top = 2 * metrics.tmHeight + 4;
        MoveWindow(unsavedNotice_, 0, 0, area.right, top, TRUE);
    }
    MoveWindow(rows_.Handle(), 0, top, area.right, std::max<LONG>(0, area.bottom - top), TRUE);
}

void CSchedulerView::ShowRow(int row) {
    if (row >= 0 && row < rows_.Count())
        SendMessageA(rows_.Handle(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

std::optional<std::vector<ScheduleEntryRequest>> CSchedulerView::RunAddDialog(const CStringTable& names) {
    // A copy: the view, and the function with it, may be gone when the dialog returns.
    const AddDialogFunction run = dialogs_.add;
    if (!run)
        return std::nullopt;
    return run(window_, names);
}

std::optional<ScheduleEntryRequest> CSchedulerView::RunEditDialog(const CStringTable& names,
                                                                  const ScheduledAction& entry) {
    const EditDialogFunction run = dialogs_.edit;
    if (!run)
        return std::nullopt;
    return run(window_, names, entry);
}

bool CSchedulerView::AskYesNo(const std::string& question) {
    MessageBoxRequest box;
    box.owner = window_;
    box.title = kAppTitle;
    box.text = question;
    box.style = MB_YESNO | MB_ICONQUESTION;
    return CMessageBox::Ask(box) == IDYES;
}

void CSchedulerView::RegisterCommands(CCommandRouter& commands) {
    const std::weak_ptr<int> alive = life_;
    // Every handler and rule checks that the view is still there: the router may outlive it.
    const auto command = [this, alive](void (CSchedulerView::*run)()) {
        return [this, alive, run] {
            if (!alive.expired())
                (this->*run)();
        };
    };
    const auto enabledWhen = [this, alive](bool (*rule)(const CSchedulerView&)) {
        return [this, alive, rule](CommandState& state) { state.enabled = !alive.expired() && rule(*this); };
    };
    const auto always = [](const CSchedulerView&) { return true; };

    commands.SetCommandHandler(cmd::kNewScheduledAction, command(&CSchedulerView::NewAction), enabledWhen(always));
    commands.SetCommandHandler(cmd::kEditAction, command(&CSchedulerView::EditAction),
                               enabledWhen([](const CSchedulerView& v) { return v.HasSelection(); }));
    commands.SetCommandHandler(cmd::kDeleteAction, command(&CSchedulerView::DeleteAction),
                               enabledWhen([](const CSchedulerView& v) { return v.HasSelection(); }));
    commands.SetCommandHandler(cmd::kDeleteAll, command(&CSchedulerView::DeleteAllActions),
                               enabledWhen([](const CSchedulerView& v) { return v.RowCount() > 0; }));
    commands.SetCommandHandler(cmd::kRefresh, command(&CSchedulerView::RefreshSchedule), enabledWhen(always));
    commands.SetCommandHandler(cmd::kTimeRemaining, command(&CSchedulerView::ToggleTimeRemaining),
                               [this, alive](CommandState& state) {
                                   state.enabled = !alive.expired();
                                   state.checked = !alive.expired() && controller_.TimeRemainingShown();
                               });
    const std::pair<int, int> styles[] = {{cmd::kReportStyle, schedule_view::kReportStyle},
                                          {cmd::kSmallIcons, schedule_view::kSmallIconStyle},
                                          {cmd::kIcons, schedule_view::kLargeIconStyle}};
    for (const auto& [id, style] : styles) {
        commands.SetCommandHandler(
            id,
            [this, alive, style = style] {
                if (!alive.expired())
                    ChooseDisplayStyle(style);
            },
            [this, alive, style = style](CommandState& state) {
                state.enabled = !alive.expired();
                state.radio = true;
                state.checked = !alive.expired() && DisplayStyle() == style;
            });
    }
}

}  // namespace quillmere::win32
