#pragma once

#include <windows.h>

#include <shellapi.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/SecondTicker.h"
#include "commands/CommandRouter.h"
#include "engine/AppEngine.h"
#include "frame/ClockPlan.h"
#include "frame/IMainFrameWindow.h"
#include "frame/MainFrameController.h"
#include "frame/TrayFallback.h"
#include "frame/win32/ResizableState.h"

namespace quillmere {
class IKeyboardLocks;
}

namespace quillmere::win32 {

// The program's one top-level window on Windows, titled exactly with the application
// title, and the action engine. Its menu and accelerators come from the command table and
// its commands go through a CCommandRouter; it keeps the tray icon and the clock, which
// ticks every second while the window can be seen and else only when something can fall
// due (SetWakePlanner), and its close box only takes it off the screen: into the tray, or
// minimized while the shell holds no icon of it. What its commands and its clock do is
// CMainFrameController's.
class CMainFrame : public CAppEngine, public CResizableState, private IMainFrameWindow {
public:
    using Handler = std::function<void()>;
    // Makes the client (the schedule view) as a child of the frame; null fails creation.
    using ClientFactory = std::function<HWND(HWND frame)>;

    CMainFrame(const EngineServices& services, const IKeyboardLocks* keyboardLocks);
    ~CMainFrame() override;

    // Creates the window (hidden), its client, toolbar, status bar and tray icon, logs the
    // start and starts the clock. False when a part could not be made.
    bool Create(ClientFactory createClient);
    HWND Handle() const { return window_; }
    HWND ToolBar() const { return toolBar_; }
    HWND StatusBar() const { return statusBar_; }
    HMENU TrayMenu() const { return trayMenu_; }
    bool HasTrayIcon() const { return trayIconAdded_; }

    CCommandRouter& Commands() { return commands_; }
    // The menus' item states and the toolbar's buttons, from the commands' rules.
    void UpdateMenu(HMENU menu);
    void UpdateToolBar();

    // Every tick of the clock posts Refresh, which runs this unless the view took Refresh;
    // the clock is planned again once Refresh has run.
    void SetRefreshHandler(Handler refresh) { refresh_ = std::move(refresh); }
    // When the clock must tick next: given the local second now (as Moment::WholeSeconds)
    // and whether someone watches the window, the local second of the next tick. Without
    // one the clock ticks every second.
    using WakePlanner = CClockPlan::WakePlanner;
    void SetWakePlanner(WakePlanner planner) { controller_.SetWakePlanner(std::move(planner)); }
    // The wall clock was set (WM_TIMECHANGE): a tick at once, and the next one planned
    // against the new time.
    void OnWallClockChanged() { controller_.OnWallClockChanged(); }
    // The milliseconds the clock was last armed for.
    std::int64_t ClockDelay() const { return clockDelay_; }
    // The hibernate-and-resume dialog, made by the application, which owns its services.
    using HibernateDialog = std::function<std::optional<Moment>()>;
    void SetHibernateDialog(HibernateDialog dialog) { hibernateDialog_ = std::move(dialog); }
    // The desktop shortcut dialog, made by the application.
    using SelectFunctionDialog = std::function<std::optional<SelectedFunction>()>;
    void SetSelectFunctionDialog(SelectFunctionDialog dialog) { selectFunctionDialog_ = std::move(dialog); }
    // The last closing step (the schedule saves itself there).
    void SetClosingHandler(Handler closing) { controller_.SetClosingHandler(std::move(closing)); }
    // Runs when the user ends the program (File > Exit, the tray's Exit), before anything
    // closes, while a box can still be answered; not at the end of the session.
    void SetUserExitHandler(Handler handler) { controller_.SetUserExitHandler(std::move(handler)); }
    // Where a second start's run request goes first (the single-instance channel, which
    // drops one that came too late): true when it took the message, with its result.
    // Without one, or when it does not take it, the frame runs the code itself.
    using RunRequestRoute = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)>;
    void SetRunRequestRoute(RunRequestRoute route) { runRequestRoute_ = std::move(route); }

    // The accelerators of the command table, while the window is active and enabled; true
    // when the message was one of them.
    bool TranslateAccelerators(MSG& message) const;
    HACCEL Accelerators() const { return accelerators_; }

    // Shows, restores from minimized and activates the window; a maximized window stays so.
    void ShowMainWindow() override;
    // Takes the window off the screen, as the close box does: into the tray, or minimized
    // while the shell holds no icon of it.
    void HideToTray();
    HWND GetPlacementWindow() override { return window_; }

    // Ends the program: the window is destroyed, the closing steps run, the loop ends.
    // why: the log's line that says who asked (engine/EndReason.h), written unless the
    // program is closing already.
    void Exit(const std::string& why = std::string()) { controller_.Exit(why); }
    // The same at the user's request: the user's exit handler runs first.
    void ExitAtUsersRequest(const std::string& why) { controller_.ExitAtUsersRequest(why); }
    bool IsClosing() const { return controller_.IsClosing(); }

protected:
    bool RunConfirmationDialog(const std::string& name) override;
    int ShowMessageBox(const std::string& body, const std::string& caption, unsigned type) override;
    std::optional<Moment> RunHibernateAndResumeDialog() override {
        return hibernateDialog_ ? hibernateDialog_() : std::nullopt;
    }
    std::optional<SelectedFunction> RunSelectFunctionDialog() override {
        return selectFunctionDialog_ ? selectFunctionDialog_() : std::nullopt;
    }
    void SetWaitCursor(bool on) override;
    // The shell's notification area (Shell_NotifyIconA).
    virtual bool NotifyShell(DWORD message, NOTIFYICONDATAA& data);
    void ShowNotice(const std::string& text) override;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool OnCreate();
    void OnCommand(int id);
    void OnTrayNotify(UINT mouseMessage);
    LRESULT OnNotify(const NMHDR& header);
    void OnMenuSelect(UINT id, UINT flags, HMENU menu);
    bool BuildMenu();
    bool BuildAccelerators();
    bool BuildToolBar();
    bool BuildStatusBar();
    void Layout();
    void SetMessageText(const std::string& text);
    void AddTrayIcon();
    static UINT TaskbarCreatedMessage();
    // The closing steps, once.
    void Close();

    // IMainFrameWindow
    bool BarShown(Bar bar) const override;
    void ToggleBar(Bar bar) override;
    bool TrayAvailable() const override { return trayIconAdded_; }
    bool IsHidden() const override { return !window_ || !IsWindowVisible(window_); }
    // Visible and not minimized: the clock ticks every second only then.
    bool IsWatched() const override;
    void HideWindow() override { ShowWindow(window_, SW_HIDE); }
    void MinimizeWindow() override { ShowWindow(window_, SW_SHOWMINNOACTIVE); }
    void ArmClockTimer(const CClockPlan::Arming& arming) override;
    // Posts Refresh, which runs the refresh handler unless the view took Refresh.
    void RefreshForTick() override;
    void RefreshSoon() override;
    void ShowIdleState(const char* caps, const char* num, const char* scroll) override;
    void StopTimers() override;
    void RemoveTrayIcon() override;
    void SaveWindowPlacement() override;
    void EndLoops() override;

    CCommandRouter commands_;
    ClientFactory createClient_;
    HWND window_ = nullptr;
    HWND client_ = nullptr;
    HWND toolBar_ = nullptr;
    HWND statusBar_ = nullptr;
    HMENU trayMenu_ = nullptr;
    HACCEL accelerators_ = nullptr;
    HICON icon_ = nullptr;
    HICON smallIcon_ = nullptr;
    bool trayIconAdded_ = false;
    std::string tooltip_;
    Handler refresh_;
    std::int64_t clockDelay_ = 0;
    RunRequestRoute runRequestRoute_;
    HibernateDialog hibernateDialog_;
    SelectFunctionDialog selectFunctionDialog_;
    bool created_ = false;
    // The notices to show once the message that asked for them is done.
    std::deque<std::string> notices_;
    // Nested busy routines; the cursor before the first.
    int waitCursors_ = 0;
    HCURSOR cursorBeforeWait_ = nullptr;
    CMainFrameController controller_;
};

}  // namespace quillmere::win32
