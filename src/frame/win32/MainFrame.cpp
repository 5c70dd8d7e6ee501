#include "frame/win32/MainFrame.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstring>

#include "commands/CommandIds.h"
#include "confirm/win32/DlgConfirmation.h"
#include "engine/EndReason.h"
#include "frame/CommandTable.h"
#include "frame/win32/FrameMessages.h"
#include "frame/win32/FrameResources.h"
#include "settings/AppSettings.h"
#include "settings/AppTitle.h"
#include "settings/SettingsKeys.h"
#include "system/IClock.h"
#include "system/IDesktopServices.h"
#include "system/IKeyboardLocks.h"
#include "system/InstanceRequest.h"
#include "win32/MessageBox.h"

namespace quillmere::win32 {
namespace {

static_assert(ID_TRAY_SHOW == cmd::kTrayShow && ID_TRAY_EXIT == cmd::kTrayExit);

constexpr int kToolBarId = 0xE800;    // the frame's standard toolbar id
constexpr int kStatusBarId = 0xE801;  // and status bar id
constexpr int kIndicatorWidth = 44;

HINSTANCE Module() { return GetModuleHandleA(nullptr); }

// "Ctrl+N", "Alt+F7", "Del", "Enter", "F1": the table's key texts as an accelerator.
bool ReadKey(std::string text, ACCEL& accel) {
    // Virtual keys, and the menu bar does not flash when one is pressed.
    accel.fVirt = FVIRTKEY | FNOINVERT;
    const std::pair<const char*, BYTE> modifiers[] = {{"Ctrl+", FCONTROL}, {"Alt+", FALT}, {"Shift+", FSHIFT}};
    for (bool found = true; found;) {
        found = false;
        for (const auto& [prefix, flag] : modifiers) {
            if (text.rfind(prefix, 0) == 0) {
                accel.fVirt |= flag;
                text.erase(0, std::strlen(prefix));
                found = true;
            }
        }
    }
    if (text.size() == 1 && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= '0' && text[0] <= '9'))) {
        accel.key = static_cast<WORD>(text[0]);
        return true;
    }
    if (text.size() >= 2 && text.size() <= 3 && text[0] == 'F') {
        const int n = std::atoi(text.c_str() + 1);
        if (n >= 1 && n <= 12) {
            accel.key = static_cast<WORD>(VK_F1 + n - 1);
            return true;
        }
    }
    if (text == "Del") {
        accel.key = VK_DELETE;
        return true;
    }
    if (text == "Enter") {
        accel.key = VK_RETURN;
        return true;
    }
    return false;
}

}  // namespace

CMainFrame::CMainFrame(const EngineServices& services, const IKeyboardLocks* keyboardLocks)
    : CAppEngine(services),
      CResizableState(services.settings, Setting::WindowPlacement),
      controller_(*this, Services(), keyboardLocks, *this) {
    controller_.RegisterCommands(commands_);
    // Refresh runs the schedule's refresh, unless the view installs its own.
    commands_.SetCommandHandler(cmd::kRefresh, [this] {
        if (refresh_)
            refresh_();
    });
}

CMainFrame::~CMainFrame() {
    if (window_)
        DestroyWindow(window_);
    if (accelerators_)
        DestroyAcceleratorTable(accelerators_);
}

bool CMainFrame::Create(ClientFactory createClient) {
    createClient_ = std::move(createClient);
    const HINSTANCE module = Module();
    icon_ = static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    smallIcon_ = static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &CMainFrame::WindowProc;
    windowClass.hInstance = module;
    windowClass.hIcon = icon_;
    windowClass.hIconSm = smallIcon_;
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kMainFrameClass;
    if (!RegisterClassExA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return false;
    if (!BuildAccelerators())
        return false;
    CreateWindowExA(0, kMainFrameClass, kAppTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                    640, 400, nullptr, nullptr, module, this);
    return window_ != nullptr;
}

LRESULT CALLBACK CMainFrame::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<CMainFrame*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->window_ = window;
    }
    auto* self = reinterpret_cast<CMainFrame*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcA(window, message, wParam, lParam);
    const LRESULT result = self->OnMessage(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        self->client_ = self->toolBar_ = self->statusBar_ = nullptr;
    }
    return result;
}

LRESULT CMainFrame::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate() ? 0 : -1;
    case WM_SIZE:
        Layout();
        controller_.OnWatchedChanged();
        return 0;
    case WM_WINDOWPOSCHANGED: {
        // Shown, hidden, minimized or restored: all of them come this way, and the window
        // is in its new state once the default handling has run.
        const LRESULT result = DefWindowProcA(window_, message, wParam, lParam);
        if (IsWindowVisible(window_) && !IsIconic(window_))
            controller_.Restored();
        controller_.OnWatchedChanged();
        return result;
    }
    case WM_TIMER:
        if (wParam == kClockTimerId)
            controller_.OnClockTick();
        return 0;
    case WM_TIMECHANGE: controller_.OnWallClockChanged(); return 0;
    case WM_COMMAND: OnCommand(LOWORD(wParam)); return 0;
    case WM_INITMENUPOPUP: UpdateMenu(reinterpret_cast<HMENU>(wParam)); return 0;
    case WM_MENUSELECT: OnMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam)); return 0;
    case WM_NOTIFY: return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_SHOWWINDOW:
        if (wParam)
            controller_.UpdateIdleState();
        break;
    case WM_TRAY_NOTIFY: OnTrayNotify(LOWORD(lParam)); return 1;
    case WM_RUN_ACTION: {
        LRESULT result = 0;
        if (runRequestRoute_ && runRequestRoute_(message, wParam, lParam, result))
            return result;
        // The code as an unsigned 32-bit number; the engine takes away 1000 and sets the
        // switch. The result tells the waiting start what became of the action.
        return static_cast<LRESULT>(RunAnswerCode(HandleRunActionRequest(static_cast<std::uint32_t>(wParam))));
    }
    case WM_RUN_COMMAND_LINE: RunCommandLineCode(static_cast<int>(wParam)); return 0;
    case WM_SHOW_NOTICE:
        if (!notices_.empty()) {
            const std::string text = notices_.front();
            notices_.pop_front();
            CMessageBox::Warn(window_, text);
        }
        return 0;
    case WM_CLOSE:
        // The close box only takes the window off the screen; the program goes on.
        HideToTray();
        return 0;
    case WM_QUERYENDSESSION:
        // The closing steps now: after this answer the session may end the process at once.
        Exit(end_reason::SessionEnd());
        return TRUE;
    case WM_ENDSESSION:
        if (wParam)
            Exit(end_reason::SessionEnd());
        return 0;
    case WM_DESTROY:
        Close();
        PostQuitMessage(0);
        return 0;
    default:
        // A shell that starts after the program, or starts again, has none of the icons:
        // it asks for them anew.
        if (message == TaskbarCreatedMessage() && message != 0 && created_ && !IsClosing()) {
            AddTrayIcon();
            // A window minimized while there was no shell goes into its tray now.
            controller_.OnTrayChanged();
            return 0;
        }
        break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

bool CMainFrame::OnCreate() {
    if (!BuildMenu())
        return false;
    client_ = createClient_ ? createClient_(window_) : nullptr;
    if (!client_ || !BuildToolBar() || !BuildStatusBar())
        return false;
    if (Services().settings.GetRememberLocation())
        LoadPlacement();
    AddTrayIcon();
    controller_.Started();
    controller_.StartClock();
    created_ = true;
    return true;
}

bool CMainFrame::BuildMenu() {
    const HMENU bar = CreateMenu();
    if (!bar)
        return false;
    for (const char* popupName : CCommandTable::Popups()) {
        const HMENU popup = CreatePopupMenu();
        for (const CommandInfo& info : CCommandTable::MainMenu()) {
            if (std::strcmp(info.menu, popupName) != 0)
                continue;
            if (info.id == 0)
                AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
            else
                AppendMenuA(popup, MF_STRING, static_cast<UINT_PTR>(info.id), info.text);
        }
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), popupName);
    }
    return SetMenu(window_, bar) != FALSE;
}

bool CMainFrame::BuildAccelerators() {
    std::vector<ACCEL> table;
    for (const CommandInfo& info : CCommandTable::MainMenu()) {
        ACCEL accel{};
        if (info.id != 0 && *info.key && ReadKey(info.key, accel)) {
            accel.cmd = static_cast<WORD>(info.id);
            table.push_back(accel);
        }
    }
    accelerators_ = CreateAcceleratorTableA(table.data(), static_cast<int>(table.size()));
    return accelerators_ != nullptr;
}

bool CMainFrame::TranslateAccelerators(MSG& message) const {
    // The keys are the main window's own: not while another window is active, nor while a
    // modal dialog has disabled it.
    if (!window_ || !accelerators_ || GetActiveWindow() != window_ || !IsWindowEnabled(window_))
        return false;
    return TranslateAcceleratorA(window_, accelerators_, &message) != 0;
}

bool CMainFrame::BuildToolBar() {
    toolBar_ = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr,
                               WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_TOP, 0, 0, 0, 0, window_,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kToolBarId)), Module(), nullptr);
    if (!toolBar_)
        return false;
    SendMessageA(toolBar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageA(toolBar_, TB_SETBITMAPSIZE, 0, MAKELPARAM(16, 15));
    std::vector<TBBUTTON> buttons;
    int image = 0;
    for (int id : CCommandTable::ToolbarButtons()) {
        TBBUTTON button{};
        if (id == 0) {
            button.fsStyle = BTNS_SEP;
        } else {
            button.iBitmap = image++;
            button.idCommand = id;
            button.fsStyle = BTNS_BUTTON;
        }
        buttons.push_back(button);
    }
    // The picture strip holds one 16 x 15 image per button, in the table's order.
    TBADDBITMAP pictures{Module(), IDR_MAINFRAME};
    if (SendMessageA(toolBar_, TB_ADDBITMAP, static_cast<WPARAM>(image), reinterpret_cast<LPARAM>(&pictures)) < 0)
        return false;
    SendMessageA(toolBar_, TB_ADDBUTTONSA, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    SendMessageA(toolBar_, TB_AUTOSIZE, 0, 0);
    UpdateToolBar();
    return true;
}

bool CMainFrame::BuildStatusBar() {
    statusBar_ =
        CreateWindowExA(0, STATUSCLASSNAMEA, CCommandTable::ReadyText(), WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0,
                        0, 0, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatusBarId)), Module(), nullptr);
    if (!statusBar_)
        return false;
    Layout();
    controller_.UpdateIdleState();
    return true;
}

void CMainFrame::Layout() {
    if (!window_)
        return;
    RECT area{};
    GetClientRect(window_, &area);
    int top = 0;
    int bottom = area.bottom;
    if (toolBar_ && IsWindowVisible(toolBar_)) {
        SendMessageA(toolBar_, TB_AUTOSIZE, 0, 0);
        RECT bar{};
        GetWindowRect(toolBar_, &bar);
        top = bar.bottom - bar.top;
    }
    if (statusBar_) {
        SendMessageA(statusBar_, WM_SIZE, 0, 0);
        // The message pane takes what the three indicators leave.
        int edges[4] = {area.right - 3 * kIndicatorWidth, area.right - 2 * kIndicatorWidth,
                        area.right - kIndicatorWidth, -1};
        if (edges[0] < 0)
            edges[0] = 0;
        SendMessageA(statusBar_, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(edges));
        if (IsWindowVisible(statusBar_)) {
            RECT bar{};
            GetWindowRect(statusBar_, &bar);
            bottom -= bar.bottom - bar.top;
        }
    }
    if (client_)
        MoveWindow(client_, 0, top, area.right, bottom > top ? bottom - top : 0, TRUE);
}

void CMainFrame::SetMessageText(const std::string& text) {
    if (statusBar_)
        SendMessageA(statusBar_, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void CMainFrame::ShowIdleState(const char* caps, const char* num, const char* scroll) {
    if (statusBar_) {
        SendMessageA(statusBar_, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>(caps));
        SendMessageA(statusBar_, SB_SETTEXTA, 2, reinterpret_cast<LPARAM>(num));
        SendMessageA(statusBar_, SB_SETTEXTA, 3, reinterpret_cast<LPARAM>(scroll));
    }
    UpdateToolBar();
}

void CMainFrame::UpdateMenu(HMENU menu) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const UINT id = GetMenuItemID(menu, i);
        // Separators, popups and the tray menu's own items have no rule.
        if (id == 0 || id == static_cast<UINT>(-1) || !CCommandTable::Find(static_cast<int>(id)))
            continue;
        const CommandState state = commands_.State(static_cast<int>(id));
        EnableMenuItem(menu, id, MF_BYCOMMAND | (state.enabled ? MF_ENABLED : MF_GRAYED));
        MENUITEMINFOA item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_STATE;
        GetMenuItemInfoA(menu, id, FALSE, &item);
        item.fType = state.radio ? (item.fType | MFT_RADIOCHECK) : (item.fType & ~MFT_RADIOCHECK);
        item.fState = (item.fState & ~MFS_CHECKED) | (state.checked ? MFS_CHECKED : 0);
        SetMenuItemInfoA(menu, id, FALSE, &item);
    }
}

void CMainFrame::UpdateToolBar() {
    if (!toolBar_)
        return;
    for (int id : CCommandTable::ToolbarButtons()) {
        if (id == 0)
            continue;
        const CommandState state = commands_.State(id);
        SendMessageA(toolBar_, TB_ENABLEBUTTON, static_cast<WPARAM>(id), MAKELPARAM(state.enabled, 0));
        SendMessageA(toolBar_, TB_CHECKBUTTON, static_cast<WPARAM>(id), MAKELPARAM(state.checked, 0));
    }
}

void CMainFrame::OnCommand(int id) {
    switch (id) {
    case cmd::kTrayShow: ShowMainWindow(); return;
    case cmd::kTrayExit: ExitAtUsersRequest(end_reason::TrayExit()); return;
    default: break;
    }
    commands_.Run(id);
    // Planned again with what the refresh changed: an entry gone, a daily action fired.
    if (id == cmd::kRefresh)
        controller_.ArmClock();
    if (window_ && IsWindowVisible(window_))
        UpdateToolBar();
}

void CMainFrame::OnMenuSelect(UINT id, UINT flags, HMENU menu) {
    if (flags == 0xFFFF && !menu) {
        SetMessageText(CCommandTable::ReadyText());
        return;
    }
    const CommandInfo* info = (flags & (MF_POPUP | MF_SEPARATOR)) ? nullptr : CCommandTable::Find(static_cast<int>(id));
    SetMessageText(info ? info->prompt : "");
}

LRESULT CMainFrame::OnNotify(const NMHDR& header) {
    if (header.code == TTN_GETDISPINFOA) {
        auto& info = const_cast<NMTTDISPINFOA&>(reinterpret_cast<const NMTTDISPINFOA&>(header));
        tooltip_ = CCommandTable::Tooltip(static_cast<int>(header.idFrom));
        info.lpszText = const_cast<char*>(tooltip_.c_str());
        return 0;
    }
    if (header.hwndFrom == toolBar_ && header.code == TBN_HOTITEMCHANGE) {
        const auto& hot = reinterpret_cast<const NMTBHOTITEM&>(header);
        const CommandInfo* info = (hot.dwFlags & HICF_LEAVING) ? nullptr : CCommandTable::Find(hot.idNew);
        SetMessageText(info ? info->prompt : CCommandTable::ReadyText());
        return 0;
    }
    return 0;
}

UINT CMainFrame::TaskbarCreatedMessage() {
    static const UINT message = RegisterWindowMessageA("TaskbarCreated");
    return message;
}

void CMainFrame::AddTrayIcon() {
    NOTIFYICONDATAA data{};
    data.cbSize = NOTIFYICONDATAA_V2_SIZE;
    data.hWnd = window_;
    data.uID = kTrayIconId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = WM_TRAY_NOTIFY;
    data.hIcon = smallIcon_ ? smallIcon_ : icon_;
    lstrcpynA(data.szTip, kAppTitle, sizeof data.szTip);
    // A shell that still holds the icon (a spurious "TaskbarCreated") refuses to add it
    // again but takes a change to it.
    trayIconAdded_ = NotifyShell(NIM_ADD, data) || NotifyShell(NIM_MODIFY, data);
    // Without the icon there is no tray menu; a second start shows the window instead.
    if (trayIconAdded_ && !trayMenu_) {
        trayMenu_ = LoadMenuA(Module(), MAKEINTRESOURCEA(IDR_TRAYMENU));
        if (HMENU popup = trayMenu_ ? GetSubMenu(trayMenu_, 0) : nullptr)
            SetMenuDefaultItem(popup, cmd::kTrayShow, FALSE);
    }
}

void CMainFrame::RemoveTrayIcon() {
    if (!trayIconAdded_)
        return;
    NOTIFYICONDATAA data{};
    data.cbSize = NOTIFYICONDATAA_V2_SIZE;
    data.hWnd = window_;
    data.uID = kTrayIconId;
    NotifyShell(NIM_DELETE, data);
    trayIconAdded_ = false;
}

bool CMainFrame::NotifyShell(DWORD message, NOTIFYICONDATAA& data) {
    return Shell_NotifyIconA(message, &data) != FALSE;
}

void CMainFrame::HideToTray() {
    if (window_)
        controller_.LeaveScreen();
}

bool CMainFrame::BarShown(Bar bar) const {
    const HWND window = bar == Bar::Tool ? toolBar_ : statusBar_;
    return window && IsWindowVisible(window);
}

void CMainFrame::ToggleBar(Bar bar) {
    if (const HWND window = bar == Bar::Tool ? toolBar_ : statusBar_) {
        ShowWindow(window, IsWindowVisible(window) ? SW_HIDE : SW_SHOW);
        Layout();
    }
}

void CMainFrame::OnTrayNotify(UINT mouseMessage) {
    const HMENU popup = trayMenu_ ? GetSubMenu(trayMenu_, 0) : nullptr;
    if (!popup)
        return;
    if (mouseMessage == WM_RBUTTONUP) {
        POINT at{};
        GetCursorPos(&at);
        SetForegroundWindow(window_);
        TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, at.x, at.y, 0, window_, nullptr);
        // So that the menu closes when the user clicks elsewhere.
        PostMessageA(window_, WM_NULL, 0, 0);
    } else if (mouseMessage == WM_LBUTTONDBLCLK) {
        SetForegroundWindow(window_);
        const UINT id = GetMenuDefaultItem(popup, FALSE, GMDI_GOINTOPOPUPS);
        if (id != static_cast<UINT>(-1))
            SendMessageA(window_, WM_COMMAND, id, 0);
    }
}

bool CMainFrame::IsWatched() const { return window_ && IsWindowVisible(window_) && !IsIconic(window_); }

void CMainFrame::ArmClockTimer(const CClockPlan::Arming& arming) {
    if (!window_)
        return;
    clockDelay_ = arming.delayMs;
    SetTimer(window_, kClockTimerId, static_cast<UINT>(arming.delayMs), nullptr);
}

void CMainFrame::RefreshForTick() { PostMessageA(window_, WM_COMMAND, cmd::kRefresh, 0); }

// The posted Refresh plans the clock again too (OnCommand).
void CMainFrame::RefreshSoon() { PostMessageA(window_, WM_COMMAND, cmd::kRefresh, 0); }

void CMainFrame::ShowMainWindow() {
    if (!window_)
        return;
    // A minimized window counts as shown: SW_SHOW alone would leave it minimized.
    controller_.Restored();
    ShowWindow(window_, IsIconic(window_) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(window_);
    SetActiveWindow(window_);
}

void CMainFrame::EndLoops() {
    // The closing steps run in WM_DESTROY.
    if (window_)
        DestroyWindow(window_);
    else
        Close();
}

void CMainFrame::Close() {
    controller_.Close();
    if (trayMenu_) {
        DestroyMenu(trayMenu_);
        trayMenu_ = nullptr;
    }
}

void CMainFrame::StopTimers() {
    if (window_)
        KillTimer(window_, kClockTimerId);
}

void CMainFrame::SaveWindowPlacement() { SavePlacement(); }

bool CMainFrame::RunConfirmationDialog(const std::string& name) {
    if (IsClosing())
        return false;
    CDlgConfirmation dialog(Services().settings, name);
    return dialog.DoModal(window_) == IDOK && !IsClosing();
}

int CMainFrame::ShowMessageBox(const std::string& body, const std::string& caption, unsigned type) {
    MessageBoxRequest box;
    box.title = caption;
    box.text = body;
    box.style = type;
    return CMessageBox::Ask(box);
}

void CMainFrame::ShowNotice(const std::string& text) {
    if (IsClosing() || !window_)
        return;
    notices_.push_back(text);
    PostMessageA(window_, WM_SHOW_NOTICE, 0, 0);
}

void CMainFrame::SetWaitCursor(bool on) {
    if (on) {
        if (waitCursors_++ == 0)
            cursorBeforeWait_ = SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32514)));  // IDC_WAIT
    } else if (waitCursors_ > 0 && --waitCursors_ == 0) {
        SetCursor(cursorBeforeWait_);
    }
}

}  // namespace quillmere::win32
