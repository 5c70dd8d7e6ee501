#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Moment.h"
#include "engine/ActionCode.h"
#include "engine/ActionLog.h"
#include "engine/ShortcutRules.h"
#include "system/ActionResult.h"
#include "system/IDesktopLaunchers.h"
#include "system/IPowerSession.h"
#include "system/IWakeTimers.h"
#include "system/RequestOutcome.h"

namespace quillmere {

class CAppSettings;
class IClock;
class IDateTimeText;
class IDesktopLaunchers;
class IDesktopServices;
class IDialUpConnections;
class INotifier;
class IProxySettings;
class IScreenSaver;
class CPlatformTexts;
class ISystemErrors;
class IWindowSystem;

// What the engine needs of the system. The references outlive the engine.
struct EngineServices {
    const IClock& clock;
    const IDateTimeText& dateTime;
    IPowerSession& power;
    IDesktopServices& desktop;
    const ISystemErrors& errors;
    CAppSettings& settings;
    IWakeTimers& wakeTimers;
    IWindowSystem& windows;
    IScreenSaver& screenSaver;
    IProxySettings& proxy;
    IDialUpConnections& dialUp;
    IDesktopLaunchers& launchers;
    // Where the user learns of an action the system refused; without one (or when it has
    // nowhere to show it) a message box says it.
    INotifier* notifier = nullptr;
    // The platform's forms of the texts that name a Windows mechanism; none: as they stand.
    const CPlatformTexts* texts = nullptr;
};

// The action engine: dispatch by action code, the confirmation switch, the action
// routines and the action log. The main window derives from it and supplies the screen
// through the protected operations; tests answer them from a script.
class CAppEngine {
public:
    explicit CAppEngine(const EngineServices& services);
    virtual ~CAppEngine();
    CAppEngine(const CAppEngine&) = delete;
    CAppEngine& operator=(const CAppEngine&) = delete;

    // Runs the routine of a code: 1000 and more lose 1000 once, -1 does nothing, 1 to 17
    // run their routine, anything else shows the main window. Never touches the switch,
    // and confirms as the switch says. What became of the action.
    ActionResult RunAction(ActionCode code);

    // A run-action request from a second start: the code taken as an unsigned 32-bit
    // number and run as the first start runs its own; one that reads negative shows the
    // window. Below 1000 the switch is turned on; from 1000 up the action runs without its
    // countdown and the switch stays as it was, so only this one action goes unconfirmed.
    ActionResult HandleRunActionRequest(std::uint32_t code);
    // The start-up command line's code: -1 does nothing, otherwise as a request.
    ActionResult RunCommandLineCode(int code);
    // A system-wide hot key's action: always confirmed; action::None runs nothing.
    void HandleHotKey(ActionCode code);

    int ConfirmationSwitch() const { return confirmationSwitch_; }
    void SetConfirmationSwitch(int value) { confirmationSwitch_ = value; }

    // True to go ahead: at once while the switch is off, else the countdown's answer.
    bool ConfirmAction(const std::string& name);

    void WriteLog(const std::string& message) const;
    void RemoveOversizedLog() const;
    // Logs the text, then shows it in a message box; returns the button pressed.
    int ShowMessage(const std::string& text, unsigned type, bool appendLastError);
    // An application message box: the application title as caption, no log line.
    int ShowAppMessageBox(const std::string& text, unsigned type);

    void ViewLog();
    void ClearLog();

    ActionResult PowerAction(PowerKind kind, bool force);
    ActionResult StandByComputer();
    // 1 when it went ahead (the request was taken or refused), 0 when the confirmation
    // was refused.
    int HibernateComputer();

    // Arms a wake timer for the daily resume that stays armed until it signals, is
    // cancelled or the program ends; none when it could not be armed.
    std::optional<IWakeTimers::TimerId> ArmWakeTimer(const Moment& wakeTime);
    // Disarms a timer of ArmWakeTimer.
    void CancelWakeTimer(IWakeTimers::TimerId timer);
    // Arms a wake timer that brings the computer back from hibernation, then (unless only
    // testing) runs the "Hibernate Computer" action; 1 when the timer could be armed.
    int HibernateWithWake(const Moment& wakeTime, bool testOnly);
    // Whether a timer that wakes the computer from that state can be armed: one is armed
    // for a minute from now and cancelled at once.
    int TestWakeTimer(WakeFrom from);
    // The "Hibernate and Resume" command: the wake-up test, the dialog, and on OK
    // hibernation with the chosen wake time, confirmed as the switch says.
    void HibernateAndResume();

    // The browser windows: closing asks each to close and does not wait for it.
    ActionResult CloseAllIEWindows();
    ActionResult CloseBrowsers();
    ActionResult PowerMonitorOff();
    ActionResult PowerMonitorOn();
    // Confirmed as the switch says, also when chosen while an action without confirmation
    // waits.
    void LaunchInternetExplorer();
    ActionResult StartDefaultScreenSaver();
    ActionResult StopScreenSaver();

    ActionResult ToggleUseProxy();
    // Whether the proxy is in use; on failure says so and sets failed.
    bool ReadProxyEnabled(bool& failed);
    // False when the new state could not be written (said in a message box).
    bool WriteProxyEnabled(bool on);
    // Hangs up the first active dial-up connection and waits until it has gone.
    ActionResult HangUpModem();
    // How long the hang-up waits for the connection to go.
    static constexpr int kHangUpWaitMilliseconds = 30000;

    // The "Create Desktop Shortcut" command: the dialog, then a launcher that starts this
    // program with the chosen action's code.
    void CreateDesktopShortcut();

    // The "Display Test Reminder" command: nothing at all.
    void DisplayTestReminder() {}

    const CActionLog& ActionLog() const { return log_; }
    // A text as this platform shows it (settings/PlatformTexts.h).
    const char* PlatformText(const char* text) const;

protected:
    // The countdown dialog; true when it ended with OK.
    virtual bool RunConfirmationDialog(const std::string& name) = 0;
    // A message box with no owner; returns the button id.
    virtual int ShowMessageBox(const std::string& body, const std::string& caption, unsigned type) = 0;
    virtual void ShowMainWindow() = 0;
    // The hibernate-and-resume dialog, modal over the main window; the wake time when it
    // ended with OK and that time is a valid date and time.
    virtual std::optional<Moment> RunHibernateAndResumeDialog() = 0;
    // The desktop shortcut dialog, modal and owned by the main window; what was chosen
    // when it ended with OK.
    virtual std::optional<SelectedFunction> RunSelectFunctionDialog() = 0;
    // The busy cursor over the program's windows while a routine runs; nested calls
    // count.
    virtual void SetWaitCursor(bool /*on*/) {}
    // A message box that tells and does not wait: the routine (and a second start waiting
    // for its answer) goes on while it is open. The frames show it from their event loop.
    virtual void ShowNotice(const std::string& text);

    const EngineServices& Services() const { return services_; }

private:
    class WaitCursorScope;
    // How the confirmations of one action run ask: as the switch says, or not at all.
    enum class Confirmation { AsSwitch, Without };
    class ConfirmationScope;

    // RunAction's dispatch, under the confirmation of the caller's scope.
    ActionResult Dispatch(ActionCode code);
    ActionResult RunWithoutConfirmation(ActionCode code);
    // Action 13's steps; RunAction and the command each give them their confirmation.
    ActionResult HibernateAndResumeSteps();
    // Tells the user where it is seen without watching the program: a notification, else
    // a message box that does not wait.
    void TellUser(const std::string& text);

    ActionResult CloseBrowserWindows(ActionCode code, bool firefoxToo);
    // An action this desktop gives programs no way to carry out: the refusal's lines with
    // "not supported" and the user told so in one line ("...let programs <doing>.").
    ActionResult NoWayOnThisDesktop(ActionCode code, const char* doing);
    ActionResult MonitorPower(ActionCode code, bool on);
    void LogAction(const std::string& name, const char* state) const;
    // The privilege step: its message when the system will not let the user ask.
    void AskPrivilege(PowerKind kind);
    ActionResult ExitAction(PowerKind kind, bool force, const std::string& name);
    // The privilege step and the request of a suspend kind; the request's result.
    unsigned SuspendRequest(PowerKind kind);
    // The outcome of a power request: for a refusal "Last Action N\tCould not be
    // Initiated\tLast Error E", the system's own words on the line after it, and the user
    // told. A request left unanswered as the program ends is neither taken nor refused.
    ActionResult PowerRequestResult(PowerKind kind, const std::string& name, unsigned error);
    // The refusal's lines (the number and, when there are any, the words) and the notice.
    ActionResult Refuse(int loggedValue, unsigned error, const std::string& words, const std::string& notice);
    // A request the system or the desktop refused: Refuse with its words, the notice
    // "<name> could not be initiated: <words>".
    ActionResult RefuseRequest(int loggedValue, const std::string& name, const RequestOutcome& outcome);
    ActionResult ScreenSaverResult(ActionCode code, const RequestOutcome& outcome);
    // The suspend routines share their steps: Initiated, the confirmation, the request, and
    // Completed for a request the system took or the failure line for a refusal.
    ActionResult SuspendAction(PowerKind kind, const std::string& name);
    // Arms the wake timer, then (unless only testing) hibernates; nothing when the timer
    // could not be armed.
    std::optional<ActionResult> WakeAndHibernate(const Moment& wakeTime, bool testOnly);

    EngineServices services_;
    CActionLog log_;
    int confirmationSwitch_ = 1;
    // One for each action under way, the innermost last: an action run while another one
    // waits (in a nested event loop) confirms as its own road says, not as the outer one's.
    std::vector<Confirmation> confirmations_;
};

}  // namespace quillmere
