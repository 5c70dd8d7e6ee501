#pragma once

#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "base/SecondTicker.h"
#include "commands/CommandRouter.h"
#include "engine/AppEngine.h"
#include "frame/ClockPlan.h"
#include "frame/IMainFrameWindow.h"
#include "frame/MainFrameController.h"
#include "frame/ResizableState.h"
#include "frame/TrayFallback.h"
#include "hotkeys/HotKeyRoutes.h"
#include "qt/ICommandHost.h"
#include "system/IClockTimer.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTimer;
class QToolBar;

namespace quillmere {

class CTrayIcon;
class IKeyboardLocks;
class ITrayHost;

// The program's one top-level window, titled exactly with the application title, and
// the action engine. It builds its menus, toolbar and accelerators from the command
// table, runs the clock's timer and answers the engine's screen operations with real
// dialogs; what its commands and its clock do is CMainFrameController's.
class CMainFrame : public QMainWindow,
                   public CAppEngine,
                   public CResizableState,
                   public ICommandHost,
                   private IMainFrameWindow {
    Q_OBJECT
public:
    using Handler = ICommandHost::Handler;

    // The tray host says where the window can hide and how the icon is clicked; without
    // one a tray counts as there.
    CMainFrame(const EngineServices& services, const IKeyboardLocks* keyboardLocks, ITrayHost* trayHost = nullptr,
               QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Every command's handler and update rule. A command without a handler stays disabled.
    CCommandRouter& Commands() override { return commands_; }
    const CCommandRouter& Commands() const { return commands_; }
    // Runs a command as a menu choice would; false when it has no handler or is disabled.
    bool RunCommand(int id) override;
    // The commands' actions exist from the start, their shortcuts set; the toolbar's
    // pictures come with the toolbar.
    QAction* CommandAction(int id) const override;
    // The command's action shows the state its rule gives now.
    void UpdateCommand(int id) override;

    // The menu bar, the toolbar and the status bar are made the first time the window is
    // shown or one of them is asked for: hidden in the tray the program does without their
    // fonts and pictures. These hide QMainWindow's, which would make empty bars.
    QMenuBar* menuBar() const;
    QStatusBar* statusBar() const;
    QToolBar* ToolBar() const;

    // The hibernate-and-resume dialog, made by the application, which owns its services.
    using HibernateDialog = std::function<std::optional<Moment>()>;
    void SetHibernateDialog(HibernateDialog dialog) { hibernateDialog_ = std::move(dialog); }
    // The desktop shortcut dialog, made by the application.
    using SelectFunctionDialog = std::function<std::optional<SelectedFunction>()>;
    void SetSelectFunctionDialog(SelectFunctionDialog dialog) { selectFunctionDialog_ = std::move(dialog); }
    // The last closing step (the schedule saves itself there).
    void SetClosingHandler(Handler closing) { controller_.SetClosingHandler(std::move(closing)); }
    // Runs when the user ends the program (File > Exit, the tray's Exit), before anything
    // closes, while a box can still be answered; not at the end of the session or on a
    // termination signal.
    void SetUserExitHandler(Handler handler) { controller_.SetUserExitHandler(std::move(handler)); }
    // Every tick of the clock runs this (the schedule's refresh).
    void SetRefreshHandler(Handler refresh) override { refresh_ = std::move(refresh); }
    // One tick, as the timer runs it: the refresh, at most once per wall-clock second.
    void OnClockTick() { controller_.OnClockTick(); }
    // When the clock must tick next: given the local second now (as Moment::WholeSeconds)
    // and whether someone watches the window, the local second of the next tick. Without
    // one the clock ticks every second.
    using WakePlanner = CClockPlan::WakePlanner;
    void SetWakePlanner(WakePlanner planner) { controller_.SetWakePlanner(std::move(planner)); }
    // The wall clock was set: a tick at once, and the next one planned against the new time.
    void OnWallClockChanged() { controller_.OnWallClockChanged(); }
    // The clock's ticks from a timer on the wall clock rather than the event loop's timer,
    // which lands a few milliseconds late; the frame keeps its own when this cannot be armed.
    void SetClockTimer(std::unique_ptr<IClockTimer> timer);

    void OnHotKey(int hotKeyId) { HandleHotKey(HotKeyActionCode(hotKeyId)); }

    // Shows, restores from minimized and activates the window (Show, a double click on the
    // icon, a second start); a maximized window stays maximized.
    void ShowMainWindow() override;
    // Takes the window off the screen, as the close box does: into the tray, or minimized
    // where no tray can hold the icon.
    void HideToTray() { controller_.LeaveScreen(); }

    CTrayIcon* TrayIcon() const { return tray_; }
    QWidget* GetPlacementWindow() override { return this; }

    // Ends the program, whatever the window's state: whoever takes exitRequested ends
    // every event loop, and the closing steps run once they have unwound. why: the log's
    // line that says who asked (engine/EndReason.h), written unless the program is closing
    // already.
    void Exit(const std::string& why = std::string()) { controller_.Exit(why); }
    // The same at the user's request: the user's exit handler runs first.
    void ExitAtUsersRequest(const std::string& why) { controller_.ExitAtUsersRequest(why); }
    // The closing steps; safe to call more than once.
    void Close() { controller_.Close(); }
    bool IsClosing() const override { return controller_.IsClosing(); }
    QWidget* CommandWindow() override { return this; }

signals:
    void exitRequested();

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
    void ShowNotice(const std::string& text) override;
    void setVisible(bool visible) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void BuildCommands();
    // The menus, the toolbar and the status bar, once.
    void BuildBars();
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void RunUpdateRules(const QMenu& menu);

    // IMainFrameWindow
    bool BarShown(Bar bar) const override;
    void ToggleBar(Bar bar) override;
    bool TrayAvailable() const override;
    bool IsHidden() const override { return !isVisible(); }
    bool IsWatched() const override { return isVisible() && !isMinimized(); }
    void HideWindow() override { hide(); }
    void MinimizeWindow() override { showMinimized(); }
    // On the wall-clock timer when there is one.
    void ArmClockTimer(const CClockPlan::Arming& arming) override;
    void RefreshForTick() override;
    void RefreshSoon() override;
    void ShowIdleState(const char* caps, const char* num, const char* scroll) override;
    void StopTimers() override;
    void RemoveTrayIcon() override;
    void SaveWindowPlacement() override;
    void EndLoops() override { emit exitRequested(); }
    // The command of the menu item highlighted now, 0 when none is.
    int HighlightedCommand() const;

    std::map<int, QAction*> actions_;
    CCommandRouter commands_;
    bool barsBuilt_ = false;
    QToolBar* toolBar_ = nullptr;
    QLabel* ready_ = nullptr;
    QLabel* caps_ = nullptr;
    QLabel* num_ = nullptr;
    QLabel* scroll_ = nullptr;
    QTimer* clock_ = nullptr;
    std::unique_ptr<IClockTimer> clockTimer_;
    CTrayIcon* tray_ = nullptr;
    ITrayHost* trayHost_ = nullptr;
    Handler refresh_;
    HibernateDialog hibernateDialog_;
    SelectFunctionDialog selectFunctionDialog_;
    CMainFrameController controller_;
};

}  // namespace quillmere
