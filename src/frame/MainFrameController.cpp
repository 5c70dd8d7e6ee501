#include "frame/MainFrameController.h"

#include "commands/CommandIds.h"
#include "commands/CommandRouter.h"
#include "engine/AppEngine.h"
#include "engine/EndReason.h"
#include "frame/CommandTable.h"
#include "settings/AppSettings.h"
#include "settings/AppTitle.h"
#include "system/IDesktopServices.h"
#include "system/IKeyboardLocks.h"

namespace quillmere {

CMainFrameController::CMainFrameController(CAppEngine& engine, const EngineServices& services,
                                           const IKeyboardLocks* keyboardLocks, IMainFrameWindow& window)
    : engine_(engine), services_(services), keyboardLocks_(keyboardLocks), window_(window), plan_(services.clock) {}

void CMainFrameController::RegisterCommands(CCommandRouter& commands) {
    CAppSettings& settings = services_.settings;
    CAppEngine& engine = engine_;
    commands.SetCommandHandler(cmd::kExit, [this] { ExitAtUsersRequest(end_reason::ExitCommand()); });

    for (const auto& [id, code] : CCommandTable::ActionCommands())
        commands.SetCommandHandler(id, [&engine, code = code] { engine.RunAction(code); });
    commands.SetCommandHandler(cmd::kLaunchIE, [&engine] { engine.LaunchInternetExplorer(); });
    commands.SetCommandHandler(cmd::kDesktopShortcut, [&engine] { engine.CreateDesktopShortcut(); });
    // Without a dialog from the application the command does nothing past the wake-up test.
    commands.SetCommandHandler(cmd::kHibernateAndResume, [&engine] { engine.HibernateAndResume(); });
    commands.SetCommandHandler(cmd::kDisplayTestReminder, [&engine] { engine.DisplayTestReminder(); });
    commands.SetCommandHandler(cmd::kViewLog, [&engine] { engine.ViewLog(); });
    commands.SetCommandHandler(cmd::kClearLog, [&engine] { engine.ClearLog(); });

    commands.SetCommandHandler(
        cmd::kDisplayConfirmation,
        [&settings] { settings.SetDisplayConfirmation(settings.GetDisplayConfirmation() ? 0 : 1); },
        [&engine, &settings](CommandState& state) {
            const int on = settings.GetDisplayConfirmation();
            state.checkable = true;
            state.checked = on != 0;
            // Opening the Action menu is one of the moments that set the switch.
            engine.SetConfirmationSwitch(on);
        });
    commands.SetCommandHandler(
        cmd::kRememberLocation, [&settings] { settings.SetRememberLocation(settings.GetRememberLocation() ? 0 : 1); },
        [&settings](CommandState& state) {
            state.checkable = true;
            state.checked = settings.GetRememberLocation() != 0;
        });
    IDesktopServices& desktop = services_.desktop;
    commands.SetCommandHandler(cmd::kStoredActions,
                               [&desktop, &settings] { desktop.OpenFile(settings.GetScheduleFilePath()); });
    commands.SetCommandHandler(cmd::kHomePage,
                               [&desktop, &settings] { desktop.OpenUrl(settings.GetString(Setting::HomePage)); });
    commands.SetCommandHandler(cmd::kSendFeedback, [&desktop, &settings] {
        desktop.OpenUrl("mailto:" + settings.GetString(Setting::FeedbackAddress));
    });

    const std::pair<int, IMainFrameWindow::Bar> bars[] = {{cmd::kToggleToolbar, IMainFrameWindow::Bar::Tool},
                                                          {cmd::kToggleStatusBar, IMainFrameWindow::Bar::Status}};
    for (const auto& [id, bar] : bars) {
        commands.SetCommandHandler(
            id, [this, bar = bar] { window_.ToggleBar(bar); },
            [this, bar = bar](CommandState& state) {
                state.checkable = true;
                state.checked = window_.BarShown(bar);
            });
    }
}

void CMainFrameController::Started() {
    engine_.WriteLog(std::string(kAppTitle) + " Starting...");
    started_ = true;
}

void CMainFrameController::StartClock() { window_.ArmClockTimer(plan_.First()); }

void CMainFrameController::ArmClock() {
    if (!closing_)
        window_.ArmClockTimer(plan_.Next(window_.IsWatched()));
}

void CMainFrameController::OnClockTick() {
    if (closing_)
        return;
    const std::optional<CClockPlan::Arming> meanwhile = plan_.TakeTick();
    if (!meanwhile) {
        ArmClock();
        return;
    }
    // Every second until the refresh has run: a refresh that opens a dialog keeps the clock
    // going. The plan waits for what the refresh leaves (ArmClock), and the daily check
    // measures this tick against the plan it was armed for.
    window_.ArmClockTimer(*meanwhile);
    // The refresh first: an entry due in this second waits for nothing else.
    window_.RefreshForTick();
    // Hidden in the tray nobody sees the status bar or the toolbar: the tick leaves them
    // alone (no round trip to the window system every second); showing catches up.
    if (!closing_ && !window_.IsHidden())
        UpdateIdleState();
}

void CMainFrameController::OnWatchedChanged() {
    if (!started_ || closing_ || !plan_.WatchedChanged(window_.IsWatched()))
        return;
    ArmClock();
    // Someone looks again: the times remaining of now, not of the last tick in the tray.
    if (window_.IsWatched())
        window_.RefreshSoon();
}

void CMainFrameController::OnWallClockChanged() {
    // Whatever the clock was set to, entries and daily times are measured against it now;
    // the tick plans the next one against it too.
    if (started_ && !closing_)
        OnClockTick();
}

void CMainFrameController::UpdateIdleState() {
    const IKeyboardLocks::State state = keyboardLocks_ ? keyboardLocks_->Read() : IKeyboardLocks::State{};
    // An indicator whose key is off shows its pane empty, as a status bar does.
    window_.ShowIdleState(state.caps ? "CAP" : "", state.num ? "NUM" : "", state.scroll ? "SCRL" : "");
}

void CMainFrameController::LeaveScreen() { ApplyMove(trayFallback_.Leave(window_.TrayAvailable())); }

void CMainFrameController::OnTrayChanged() {
    if (!closing_)
        ApplyMove(trayFallback_.TrayChanged(window_.TrayAvailable(), window_.IsHidden()));
}

void CMainFrameController::ApplyMove(CTrayFallback::Move move) {
    switch (move) {
    case CTrayFallback::Move::Hide: window_.HideWindow(); break;
    // Kept within reach: a task bar, a dock or the window list can bring it back.
    case CTrayFallback::Move::Minimize: window_.MinimizeWindow(); break;
    case CTrayFallback::Move::Stay: break;
    }
}

void CMainFrameController::Exit(const std::string& why) {
    if (closing_)
        return;
    if (!why.empty() && started_)
        engine_.WriteLog(why);
    // Nothing new fires while the event loops unwind; the clock itself stops in Close.
    closing_ = true;
    window_.EndLoops();
}

void CMainFrameController::ExitAtUsersRequest(const std::string& why) {
    if (closing_)
        return;
    // The handler may wait for the user; the program may be told to end meanwhile.
    if (userExitHandler_)
        userExitHandler_();
    Exit(why);
}

void CMainFrameController::Close() {
    if (closed_)
        return;
    closed_ = true;
    closing_ = true;
    // A window whose creation failed has nothing to close: it never started.
    if (!started_)
        return;
    window_.StopTimers();
    engine_.WriteLog(std::string(kAppTitle) + " Closing...");
    window_.RemoveTrayIcon();
    // Saved at every close, whether "Remember Location" is on or not.
    window_.SaveWindowPlacement();
    if (closingHandler_)
        closingHandler_();
}

}  // namespace quillmere
