#pragma once

#include <functional>
#include <optional>
#include <string>

#include "frame/ClockPlan.h"
#include "frame/IMainFrameWindow.h"
#include "frame/TrayFallback.h"

namespace quillmere {

class CAppEngine;
class CCommandRouter;
class IKeyboardLocks;
struct EngineServices;

// The main frame's behaviour, once for both guis: its own commands and their marks, the
// clock's ticks, where the window goes when it leaves the screen, and how the program
// ends. The window draws and forwards its events here.
class CMainFrameController {
public:
    using Handler = std::function<void()>;

    CMainFrameController(CAppEngine& engine, const EngineServices& services, const IKeyboardLocks* keyboardLocks,
                         IMainFrameWindow& window);

    // File > Exit, the engine's commands, the option toggles, the shell's targets and the
    // bars' toggles.
    void RegisterCommands(CCommandRouter& commands);

    // The window is up: the start is logged, and from now on its end is.
    void Started();
    bool IsClosing() const { return closing_; }

    // The clock: the first tick at the next second, then as the plan says.
    void SetWakePlanner(CClockPlan::WakePlanner planner) { plan_.SetWakePlanner(std::move(planner)); }
    void StartClock();
    void OnClockTick();
    // The next tick as planned now: after the tick's refresh, with what it changed (an entry
    // gone, a daily action fired), or on a new timer.
    void ArmClock();
    // Shown, hidden, minimized or restored.
    void OnWatchedChanged();
    // The wall clock was set: a tick at once, and the next one planned against the new time.
    void OnWallClockChanged();
    // The lock indicators and the toolbar, as of now.
    void UpdateIdleState();

    // The close box, or a start that keeps the window off the screen.
    void LeaveScreen();
    // A tray may have come or gone.
    void OnTrayChanged();
    // The window is on the screen again, shown or restored.
    void Restored() { trayFallback_.Restored(); }

    // The last closing step (the schedule saves itself there).
    void SetClosingHandler(Handler closing) { closingHandler_ = std::move(closing); }
    // Runs first when the user ends the program, while a box can still be answered.
    void SetUserExitHandler(Handler handler) { userExitHandler_ = std::move(handler); }
    // Ends the program: why is the log's line that says who asked, written unless the
    // program is closing already; the closing steps run once the event loops have unwound.
    void Exit(const std::string& why);
    // The same at the user's request: the user's exit handler runs first.
    void ExitAtUsersRequest(const std::string& why);
    // The closing steps, once; none for a window that never started.
    void Close();

private:
    void ApplyMove(CTrayFallback::Move move);

    CAppEngine& engine_;
    const EngineServices& services_;
    const IKeyboardLocks* keyboardLocks_;
    IMainFrameWindow& window_;
    CClockPlan plan_;
    CTrayFallback trayFallback_;
    Handler closingHandler_;
    Handler userExitHandler_;
    bool started_ = false;
    bool closing_ = false;
    bool closed_ = false;
};

}  // namespace quillmere
