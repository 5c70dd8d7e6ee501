#include "schedule/win32/SchedulerView.h"

#include <algorithm>
#include <utility>

#include "commands/CommandIds.h"
#include "commands/CommandRouter.h"
#include "schedule/ScheduleChoice.h"
#include "schedule/ScheduleRefresher.h"
#include "schedule/ScheduleViewTexts.h"
#include "schedule/win32/DlgScheduleAction.h"
#include "schedule/win32/ScheduleImageList.h"
#include "schedule/win32/ScheduleResources.h"
#include "settings/AppSettings.h"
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
    : services_(services),
      runAction_(std::move(runAction)),
      log_([&settings = services.settings] { return settings.GetLogFilePath(); }, services.clock, services.dateTime),
      list_(rows_, services.clock, services.dateTime),
      file_(services.settings.GetScheduleFilePath(), services.files),
      saveState_(file_.Path()),
      refresher_(std::make_unique<CScheduleRefresher>(rows_, services.clock, services.dateTime, services.settings,
                                                      services.sound, runAction_)),
      dialogs_(RealDialogs(services)) {
    // A fired entry is gone from the file as soon as it is gone from the list.
    refresher_->SetRowRemovedHook([this] { SaveSchedule(); });
    // A time text read once (a stored entry) or made from a moment is not read again.
    list_.SetRowMadeHook([this](const std::string& text, const Moment& at) { refresher_->NoteTime(text, at); });
}

CSchedulerView::~CSchedulerView() {
    life_.reset();
    if (window_)
        DestroyWindow(window_);
    else
        OnDestroy();
    refresher_.reset();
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

    const ScheduleLoadResult load = file_.LoadSchedule(list_);
    saveState_.Loaded(rows_.Revision(), load.state == ScheduleLoadResult::State::NotRead);
    ReportLoad(load);
    loaded_ = true;
    ApplyTimeRemainingWidth();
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

    ApplyDisplayStyle(services_.settings.GetDisplay());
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
    // The program may end while a fired action waits in its dialog: the walk that fired
    // it must leave the rows alone when it returns.
    refresher_->Detach();
    SaveSchedule();
    if (rows_.Handle())
        RemoveWindowSubclass(rows_.Handle(), &CSchedulerView::ListProc, kListSubclassId);
    rows_.Attach(nullptr);
}

void CSchedulerView::ApplyDisplayStyle(int style) {
    style_ = schedule_view::KnownStyle(style);
    const HWND list = rows_.Handle();
    if (!list)
        return;
    const LONG_PTR styles = GetWindowLongPtrA(list, GWL_STYLE);
    SetWindowLongPtrA(list, GWL_STYLE, (styles & ~static_cast<LONG_PTR>(LVS_TYPEMASK)) | ListMode(style_));
    // The control lays its rows out anew but leaves what the old style drew on the screen.
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    const int selected = rows_.Selected();
    if (selected >= 0)
        ShowRow(selected);
    // Only the report shows the times remaining.
    OnRowsInViewMoved();
}

void CSchedulerView::ApplyTimeRemainingWidth() {
    // Cell 2 is still written by every refresh while the column is hidden.
    const int width = services_.settings.GetDisplayTimeRemaining() != 0 ? schedule_view::kWidths[2] : 0;
    if (rows_.Handle())
        SendMessageA(rows_.Handle(), LVM_SETCOLUMNWIDTH, schedule_row::kTimeRemaining, MAKELPARAM(width, 0));
}

void CSchedulerView::ChooseDisplayStyle(int style) {
    ApplyDisplayStyle(style);
    services_.settings.SetDisplay(style_);
}

void CSchedulerView::ToggleTimeRemaining() {
    services_.settings.SetDisplayTimeRemaining(services_.settings.GetDisplayTimeRemaining() != 0 ? 0 : 1);
    ApplyTimeRemainingWidth();
    RefreshTexts();
}

void CSchedulerView::SetDailyCheck(std::function<void()> check) { refresher_->SetDailyCheck(std::move(check)); }

void CSchedulerView::RefreshTexts() {
    if (refresher_ && !destroying_)
        refresher_->RefreshTexts();
}

std::optional<Moment> CSchedulerView::NextDue() {
    return refresher_ && !destroying_ ? refresher_->NextDue() : std::nullopt;
}

void CSchedulerView::RefreshSchedule() {
    // A failure inside a fired action goes no further than here: the entry is used up
    // and the clock keeps ticking.
    CScheduleRefresher* refresher = refresher_.get();
    try {
        refresher->RefreshSchedule();
    } catch (...) {
    }
}

void CSchedulerView::ReportLoad(const ScheduleLoadResult& load) {
    const std::string line = schedule_view::LoadLogLine(load);
    if (!line.empty())
        log_.WriteLog(line);
    // Nothing can be saved over it, so every later save fails: this is their first notice.
    if (load.state == ScheduleLoadResult::State::NotRead)
        PostWarning(schedule_view::LoadFailureMessage(file_.Path(), load.error));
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

bool CSchedulerView::SaveSchedule() { return Save(destroying_ ? SaveMoment::End : SaveMoment::Running); }

bool CSchedulerView::SaveBeforeExit() { return Save(SaveMoment::BeforeExit); }

bool CSchedulerView::SaveAtEnd() { return Save(SaveMoment::End); }

bool CSchedulerView::Save(SaveMoment when) {
    // Before the load or after the list has gone there are no rows to stand for the
    // schedule: the file keeps what it has.
    if (!loaded_ || !rows_.Handle())
        return lastSaveOk_;
    const std::uint64_t revision = rows_.Revision();
    if (!saveState_.NeedsSave(when, revision))
        return true;
    std::error_code why;
    lastSaveOk_ = file_.SaveSchedule(rows_, &why);
    const bool saved = lastSaveOk_;
    Tell(saveState_.Record(why, when, revision), when);
    UpdateUnsavedNotice();
    return saved;
}

void CSchedulerView::Tell(const CScheduleSaveState::Notice& notice, SaveMoment when) {
    WriteSaveNotice(notice, log_);
    if (notice.box.empty())
        return;
    if (when != SaveMoment::BeforeExit) {
        // At the end there is nobody left to answer a box; the log keeps the failure.
        if (!destroying_)
            PostWarning(notice.box);
        return;
    }
    // The program ends once this is answered.
    MessageBoxRequest box;
    box.owner = window_;
    box.title = kAppTitle;
    box.text = notice.box;
    box.style = MB_OK | MB_ICONWARNING;
    CMessageBox::Ask(box);
}

void CSchedulerView::UpdateUnsavedNotice() {
    if (!unsavedNotice_ || destroying_)
        return;
    const std::string text = saveState_.UnsavedNotice();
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

void CSchedulerView::NewAction() {
    if (!dialogs_.add || !rows_.Handle())
        return;
    const std::weak_ptr<int> alive = life_;
    // A copy: the view, and the function with it, may be gone when the dialog returns.
    const AddDialogFunction run = dialogs_.add;
    const std::optional<std::vector<ScheduleEntryRequest>> entries = run(window_, list_.Names());
    if (alive.expired() || !entries)
        return;
    // Rows are appended: the last one made is the list's last.
    if (AddEntries(list_, *entries) > 0)
        ShowRow(rows_.Count() - 1);
    SaveSchedule();
}

void CSchedulerView::EditAction() {
    const int row = rows_.Selected();
    if (row < 0 || !dialogs_.edit)
        return;
    // The clock keeps firing entries while the dialog is open, so the row is followed by
    // the control's id, not by its index.
    const int edited = rows_.IdOf(row);
    const ScheduledAction entry = list_.ReadRecord(row);

    const std::weak_ptr<int> alive = life_;
    const EditDialogFunction run = dialogs_.edit;
    const std::optional<ScheduleEntryRequest> replacement = run(window_, list_.Names(), entry);
    if (alive.expired())
        return;
    if (!replacement) {
        const int now = rows_.RowOf(edited);
        if (now >= 0) {
            rows_.Select(now);
            ShowRow(now);
        }
        return;
    }
    // OK with nothing changed: the entry keeps its time and its place.
    if (const int now = rows_.RowOf(edited); now >= 0 && schedule_view::KeepsRow(list_.ReadRecord(now), *replacement)) {
        rows_.Select(now);
        ShowRow(now);
        return;
    }
    // The new entry goes in first: should it be refused, the old one stays. If the old
    // one fired while the dialog was open, the user's new entry is still made.
    if (AddEntry(list_, *replacement) < 0)
        return;
    const int old = rows_.RowOf(edited);
    if (old >= 0)
        rows_.Remove(old);
    ShowRow(rows_.Selected());
    // The rows after the old one moved up into its place.
    RefreshTexts();
    SaveSchedule();
}

bool CSchedulerView::AskYesNo(const char* question) {
    // A box of the view's own: nothing reaches the action log.
    MessageBoxRequest box;
    box.owner = window_;
    box.title = kAppTitle;
    box.text = question;
    box.style = MB_YESNO | MB_ICONQUESTION;
    return CMessageBox::Ask(box) == IDYES;
}

void CSchedulerView::DeleteAction() {
    // The rows the user saw selected when asking, followed by id: entries keep firing
    // while the question is open.
    std::vector<int> chosen;
    if (const HWND list = rows_.Handle()) {
        for (int row = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
             row >= 0;
             row = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED)))
            chosen.push_back(rows_.IdOf(row));
    }
    const std::weak_ptr<int> alive = life_;
    if (!AskYesNo(schedule_view::kDeleteQuestion) || alive.expired())
        return;
    std::vector<int> rows;
    for (int id : chosen) {
        const int row = rows_.RowOf(id);
        if (row >= 0)
            rows.push_back(row);
    }
    if (rows.empty())
        return;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Highest first, so no index moves before it is used.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        rows_.Remove(*it);
    // The rows after them moved up into view.
    RefreshTexts();
    SaveSchedule();
}

void CSchedulerView::DeleteAllActions() {
    const std::weak_ptr<int> alive = life_;
    if (!AskYesNo(schedule_view::kDeleteAllQuestion) || alive.expired())
        return;
    if (rows_.Count() == 0)
        return;
    // The list is told once, not once a row.
    rows_.BeginChanges();
    for (int row = rows_.Count() - 1; row >= 0; --row)
        rows_.Remove(row);
    rows_.EndChanges();
    SaveSchedule();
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
    commands.SetCommandHandler(
        cmd::kTimeRemaining, command(&CSchedulerView::ToggleTimeRemaining), [this, alive](CommandState& state) {
            state.enabled = !alive.expired();
            state.checked = !alive.expired() && services_.settings.GetDisplayTimeRemaining() != 0;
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
                state.checked = !alive.expired() && style_ == style;
            });
    }
}

}  // namespace quillmere::win32
