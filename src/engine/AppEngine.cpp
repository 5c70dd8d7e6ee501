#include "engine/AppEngine.h"

#include "engine/BrowserClasses.h"
#include "engine/MessageBoxTypes.h"
#include "engine/MessageLine.h"
#include "settings/AppSettings.h"
#include "settings/AppTitle.h"
#include "settings/PlatformTexts.h"
#include "system/IClock.h"
#include "system/IDesktopServices.h"
#include "system/IDialUpConnections.h"
#include "system/INotifier.h"
#include "system/IProxySettings.h"
#include "system/IScreenSaver.h"
#include "system/ISystemErrors.h"
#include "system/IWindowSystem.h"

namespace quillmere {
namespace {

// The number a refusal logs for an action this desktop offers no way to carry out: "not
// supported", as in the README's table.
constexpr unsigned kNotSupported = 50;

constexpr const char* kPrivilegeMessage =
    "Could not Adjust Token Privilidges.Please do check whether you have the required access.";

// The value the refusal line names for each kind: the exits' request flags without the
// force flag, and for the suspends their action codes, which no exit value takes.
int RefusedKindValue(PowerKind kind) {
    switch (kind) {
    case PowerKind::ShutDown: return 1;
    case PowerKind::Restart: return 2;
    case PowerKind::LogOff: return 0;
    case PowerKind::StandBy: return action::StandBy;
    case PowerKind::Hibernate: return action::Hibernate;
    }
    return 0;
}

}  // namespace

class CAppEngine::WaitCursorScope {
public:
    explicit WaitCursorScope(CAppEngine& engine) : engine_(engine) { engine_.SetWaitCursor(true); }
    ~WaitCursorScope() { engine_.SetWaitCursor(false); }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;

private:
    CAppEngine& engine_;
};

class CAppEngine::ConfirmationScope {
public:
    ConfirmationScope(CAppEngine& engine, Confirmation confirmation) : engine_(engine) {
        engine_.confirmations_.push_back(confirmation);
    }
    ~ConfirmationScope() { engine_.confirmations_.pop_back(); }
    ConfirmationScope(const ConfirmationScope&) = delete;
    ConfirmationScope& operator=(const ConfirmationScope&) = delete;

private:
    CAppEngine& engine_;
};

CAppEngine::CAppEngine(const EngineServices& services)
    : services_(services),
      log_([&settings = services.settings] { return settings.GetLogFilePath(); }, services.clock, services.dateTime) {}

CAppEngine::~CAppEngine() = default;

ActionResult CAppEngine::RunAction(ActionCode code) {
    const ConfirmationScope scope(*this, Confirmation::AsSwitch);
    return Dispatch(code);
}

ActionResult CAppEngine::RunWithoutConfirmation(ActionCode code) {
    const ConfirmationScope scope(*this, Confirmation::Without);
    return Dispatch(code);
}

ActionResult CAppEngine::Dispatch(ActionCode code) {
    if (code >= action::WithoutConfirmation)
        code -= action::WithoutConfirmation;
    switch (code) {
    case action::None: return {};
    case action::ShutDown: return PowerAction(PowerKind::ShutDown, false);
    case action::ShutDownBrute: return PowerAction(PowerKind::ShutDown, true);
    case action::LogOff: return PowerAction(PowerKind::LogOff, false);
    case action::LogOffBrute: return PowerAction(PowerKind::LogOff, true);
    case action::Restart: return PowerAction(PowerKind::Restart, false);
    case action::RestartBrute: return PowerAction(PowerKind::Restart, true);
    case action::StandBy: return StandByComputer();
    case action::Hibernate: return SuspendAction(PowerKind::Hibernate, EngineActionName(action::Hibernate));
    case action::HibernateAndResume: return HibernateAndResumeSteps();
    case action::CloseIEWindows: return CloseAllIEWindows();
    case action::ToggleProxy: return ToggleUseProxy();
    case action::MonitorOff: return PowerMonitorOff();
    case action::HangUpModem: return HangUpModem();
    case action::MonitorOn: return PowerMonitorOn();
    case action::CloseBrowsers: return CloseBrowsers();
    case action::StartScreenSaver: return StartDefaultScreenSaver();
    case action::StopScreenSaver: return StopScreenSaver();
    default: ShowMainWindow(); return {};
    }
}

ActionResult CAppEngine::HandleRunActionRequest(std::uint32_t code) {
    // The dispatch removes the 1000 itself, once, as for the first start's code: 2001 only
    // shows the window. A code that reads negative (a second start's -1) names no action.
    const auto value = static_cast<std::int32_t>(code);
    if (value < 0) {
        ShowMainWindow();
        return {};
    }
    return RunCommandLineCode(value);
}

ActionResult CAppEngine::RunCommandLineCode(int code) {
    if (code == action::None)
        return {};
    // Without confirmation is this action's alone: the switch keeps its value, so the
    // schedule's and the daily actions' later runs still count down as the user set it.
    if (code >= action::WithoutConfirmation)
        return RunWithoutConfirmation(code);
    confirmationSwitch_ = 1;
    return RunAction(code);
}

void CAppEngine::HandleHotKey(ActionCode code) {
    confirmationSwitch_ = 1;
    if (code != action::None)
        RunAction(code);
}

bool CAppEngine::ConfirmAction(const std::string& name) {
    if (!confirmations_.empty() && confirmations_.back() == Confirmation::Without)
        return true;
    if (confirmationSwitch_ == 0)
        return true;
    return RunConfirmationDialog(name);
}

void CAppEngine::WriteLog(const std::string& message) const { log_.WriteLog(message); }

const char* CAppEngine::PlatformText(const char* text) const {
    return (services_.texts ? *services_.texts : CPlatformTexts::Windows()).Show(text);
}

void CAppEngine::RemoveOversizedLog() const { log_.RemoveOversizedLog(); }

void CAppEngine::ShowNotice(const std::string& text) { ShowMessageBox(text, kAppTitle, mb::kOk | mb::kIconWarning); }

void CAppEngine::TellUser(const std::string& text) {
    if (services_.notifier && services_.notifier->Notify({kAppTitle, text, Notification::Urgency::Critical}))
        return;
    WriteLog("Message Displayed\t" + text);
    ShowNotice(text);
}

int CAppEngine::ShowAppMessageBox(const std::string& text, unsigned type) {
    return ShowMessageBox(text, kAppTitle, type);
}

int CAppEngine::ShowMessage(const std::string& text, unsigned type, bool appendLastError) {
    // The last error is taken first, before anything else can change it.
    const unsigned lastError = services_.errors.LastErrorCode();
    const std::string body = appendLastError ? text + "\n" + services_.errors.MessageFor(lastError) : text;
    const std::string title = kAppTitle;
    const std::string caption = title.empty() ? std::string("Quillmere, by the Quillmere developers") : title;
    WriteLog("Message Displayed\t" + text);
    return ShowMessageBox(body, caption, type);
}

void CAppEngine::ViewLog() { services_.desktop.OpenFile(services_.settings.GetLogFilePath()); }

void CAppEngine::ClearLog() {
    if (ShowMessage("Are you sure you wish to Clear the Log Of Actions Performed?", mb::kYesNo | mb::kIconQuestion,
                    false) != mb::kIdYes)
        return;
    if (services_.settings.ClearLog())
        ShowMessage("Log Cleared Successfully.", mb::kIconInformation, false);
}

void CAppEngine::LogAction(const std::string& name, const char* state) const {
    WriteLog("Action\t" + name + "\t" + state);
}

ActionResult CAppEngine::PowerAction(PowerKind kind, bool force) {
    switch (kind) {
    case PowerKind::StandBy:
    case PowerKind::Hibernate: {
        // Only the request: the suspend routines log and tell around it.
        const unsigned error = SuspendRequest(kind);
        return error == 0 || error == IPowerSession::kUnanswered ? ActionResult{} : ActionResult::Refused({});
    }
    case PowerKind::ShutDown:
        return ExitAction(kind, force, EngineActionName(force ? action::ShutDownBrute : action::ShutDown));
    case PowerKind::Restart:
        return ExitAction(kind, force, EngineActionName(force ? action::RestartBrute : action::Restart));
    case PowerKind::LogOff:
        return ExitAction(kind, force, EngineActionName(force ? action::LogOffBrute : action::LogOff));
    }
    return {};
}

void CAppEngine::AskPrivilege(PowerKind kind) {
    if (!services_.power.MayRequest(kind))
        ShowMessage(PlatformText(kPrivilegeMessage), mb::kIconInformation, false);
}

unsigned CAppEngine::SuspendRequest(PowerKind kind) {
    AskPrivilege(kind);
    return services_.power.Request(kind, false);
}

ActionResult CAppEngine::PowerRequestResult(PowerKind kind, const std::string& name, unsigned error) {
    // Unanswered because the program is ending: nothing is known, so nothing is claimed.
    if (error == 0 || error == IPowerSession::kUnanswered)
        return {};
    // Read at once, before anything else asks the system.
    return RefuseRequest(RefusedKindValue(kind), name,
                         RequestOutcome::Refused(error, services_.power.RefusalMessage()));
}

ActionResult CAppEngine::RefuseRequest(int loggedValue, const std::string& name, const RequestOutcome& outcome) {
    const std::string words = MessageLine(outcome.words);
    return Refuse(
        loggedValue, outcome.error, words,
        name + " could not be initiated: " + (words.empty() ? "error " + std::to_string(outcome.error) : words));
}

ActionResult CAppEngine::Refuse(int loggedValue, unsigned error, const std::string& words, const std::string& notice) {
    const std::string head = "Last Action " + std::to_string(loggedValue);
    WriteLog(head + "\tCould not be Initiated\tLast Error " + std::to_string(error));
    if (!words.empty())
        WriteLog(head + "\tSystem Message\t" + words);
    TellUser(notice);
    return ActionResult::Refused(notice);
}

ActionResult CAppEngine::ExitAction(PowerKind kind, bool force, const std::string& name) {
    AskPrivilege(kind);
    LogAction(name, "Initiated");
    if (!ConfirmAction(name)) {
        LogAction(name, "Cancelled");
        return ActionResult::Cancelled();
    }
    LogAction(name, "Continuing");
    return PowerRequestResult(kind, name, services_.power.Request(kind, force));
}

ActionResult CAppEngine::SuspendAction(PowerKind kind, const std::string& name) {
    LogAction(name, "Initiated");
    if (!ConfirmAction(name)) {
        LogAction(name, "Cancelled");
        return ActionResult::Cancelled();
    }
    // Completed only for a request the system took; a refusal gets the exits' failure line.
    const unsigned error = SuspendRequest(kind);
    if (error == 0)
        LogAction(name, "Completed");
    return PowerRequestResult(kind, name, error);
}

ActionResult CAppEngine::StandByComputer() {
    return SuspendAction(PowerKind::StandBy, EngineActionName(action::StandBy));
}

int CAppEngine::HibernateComputer() {
    return SuspendAction(PowerKind::Hibernate, EngineActionName(action::Hibernate)).outcome ==
                   ActionResult::Outcome::Cancelled
               ? 0
               : 1;
}

std::optional<IWakeTimers::TimerId> CAppEngine::ArmWakeTimer(const Moment& wakeTime) {
    // The daily resume asks only for what it needs, a wake from sleep: where the system
    // can do more, the same timer also ends a hibernation.
    return services_.wakeTimers.Arm(wakeTime, WakeFrom::Sleep);
}

void CAppEngine::CancelWakeTimer(IWakeTimers::TimerId timer) { services_.wakeTimers.Cancel(timer); }

int CAppEngine::HibernateWithWake(const Moment& wakeTime, bool testOnly) {
    return WakeAndHibernate(wakeTime, testOnly) ? 1 : 0;
}

std::optional<ActionResult> CAppEngine::WakeAndHibernate(const Moment& wakeTime, bool testOnly) {
    const std::optional<IWakeTimers::TimerId> timer = services_.wakeTimers.Arm(wakeTime, WakeFrom::Hibernation);
    if (!timer)
        return std::nullopt;
    const ActionResult result =
        testOnly ? ActionResult::Cancelled() : SuspendAction(PowerKind::Hibernate, EngineActionName(action::Hibernate));
    // A request the system took may return before the computer has gone to sleep (logind
    // answers at once), so its timer stays armed until its time: cancelling it now could
    // leave the computer hibernated for good. Where nothing went to sleep it goes at once.
    if (result.outcome != ActionResult::Outcome::Done)
        services_.wakeTimers.Cancel(*timer);
    return result;
}

int CAppEngine::TestWakeTimer(WakeFrom from) {
    const std::optional<IWakeTimers::TimerId> timer =
        services_.wakeTimers.Arm(services_.clock.Now().AddSeconds(60), from);
    if (!timer)
        return 0;
    services_.wakeTimers.Cancel(*timer);
    return 1;
}

void CAppEngine::HibernateAndResume() {
    const ConfirmationScope scope(*this, Confirmation::AsSwitch);
    HibernateAndResumeSteps();
}

ActionResult CAppEngine::HibernateAndResumeSteps() {
    const char* cannotWake = PlatformText(
        "Test For the Action Says this function might not work.Please Make sure MotherBoard Supports ACPI S4 State.");
    if (!TestWakeTimer(WakeFrom::Hibernation))
        ShowMessageBox(cannotWake, kAppTitle, mb::kOk | mb::kIconInformation);
    const std::optional<Moment> wakeTime = RunHibernateAndResumeDialog();
    if (!wakeTime)
        return ActionResult::Cancelled();
    // The user was told before the dialog that the wake-up may not work; nothing more is
    // shown when it did not.
    return WakeAndHibernate(*wakeTime, false).value_or(ActionResult::Refused(cannotWake));
}

ActionResult CAppEngine::CloseAllIEWindows() { return CloseBrowserWindows(action::CloseIEWindows, false); }

ActionResult CAppEngine::CloseBrowsers() { return CloseBrowserWindows(action::CloseBrowsers, true); }

ActionResult CAppEngine::CloseBrowserWindows(ActionCode code, bool firefoxToo) {
    // Also over the confirmation, until the routine ends.
    const WaitCursorScope wait(*this);
    const std::string name = EngineActionName(code);
    LogAction(name, "Initiated");
    // Known before the countdown: there is nothing to count down to.
    if (!services_.windows.SeesWindows())
        return NoWayOnThisDesktop(code, "close other programs' windows");
    if (!ConfirmAction(name)) {
        LogAction(name, "Cancelled");
        return ActionResult::Cancelled();
    }
    if (const std::optional<RequestOutcome> closed =
            services_.windows.CloseWindowsOfClasses(BrowserFrameClassNames(firefoxToo))) {
        if (!closed->Taken())
            return RefuseRequest(code, name, *closed);
    } else {
        for (const IWindowSystem::Window& window : services_.windows.TopLevelWindows()) {
            if (IsBrowserFrameToClose(window, firefoxToo))
                services_.windows.RequestClose(window.id);
        }
    }
    LogAction(name, "Completed");
    return {};
}

ActionResult CAppEngine::NoWayOnThisDesktop(ActionCode code, const char* doing) {
    const std::string text = std::string("This desktop does not let programs ") + doing + ".";
    return Refuse(code, kNotSupported, text, text);
}

ActionResult CAppEngine::MonitorPower(ActionCode code, bool on) {
    if (!services_.windows.CanSetMonitorPower(on))
        return NoWayOnThisDesktop(code, on ? "turn the monitor on" : "turn the monitor off");
    const std::string name = EngineActionName(code);
    if (!ConfirmAction(name))
        return ActionResult::Cancelled();
    // The confirmation's own window goes first, or its closing would wake the monitor.
    services_.windows.Pause(200);
    const RequestOutcome outcome = services_.windows.SetMonitorPower(on);
    return outcome.Taken() ? ActionResult{} : RefuseRequest(code, name, outcome);
}

ActionResult CAppEngine::PowerMonitorOff() { return MonitorPower(action::MonitorOff, false); }

ActionResult CAppEngine::PowerMonitorOn() { return MonitorPower(action::MonitorOn, true); }

void CAppEngine::LaunchInternetExplorer() {
    const ConfirmationScope scope(*this, Confirmation::AsSwitch);
    if (ConfirmAction("Launch Internet Explorer"))
        services_.desktop.LaunchWebBrowser();
}

ActionResult CAppEngine::StartDefaultScreenSaver() {
    if (!services_.screenSaver.Available())
        return NoWayOnThisDesktop(action::StartScreenSaver, "start the screen saver");
    return ScreenSaverResult(action::StartScreenSaver, services_.screenSaver.StartDefault());
}

ActionResult CAppEngine::ScreenSaverResult(ActionCode code, const RequestOutcome& outcome) {
    if (outcome.Taken())
        return {};
    // These two have no engine name: the notice names them as the menu does.
    return RefuseRequest(
        code, services_.settings.ActionNameTable().Lookup(std::to_string(code)).value_or("Screen saver"), outcome);
}

ActionResult CAppEngine::StopScreenSaver() {
    if (!services_.screenSaver.Available())
        return NoWayOnThisDesktop(action::StopScreenSaver, "stop the screen saver");
    std::string error;
    if (services_.screenSaver.IsRunning(error))
        return ScreenSaverResult(action::StopScreenSaver, services_.screenSaver.Stop());
    if (error.empty())
        return {};
    ShowMessageBox(error, kAppTitle, mb::kOk | mb::kIconWarning);
    return ActionResult::Refused(error);
}

ActionResult CAppEngine::ToggleUseProxy() {
    if (!ConfirmAction(EngineActionName(action::ToggleProxy)))
        return ActionResult::Cancelled();
    // Each failure has shown its message already.
    bool failed = false;
    const bool inUse = ReadProxyEnabled(failed);
    if (failed)
        return ActionResult::Refused("Failed to Read Proxy Connection Details");
    const bool written = WriteProxyEnabled(!inUse);
    failed = false;
    const bool nowInUse = ReadProxyEnabled(failed);
    if (!failed)
        ShowMessage(PlatformText(nowInUse ? "Internet Explorer is using Proxy Now."
                                          : "Internet Explorer is not using Proxy Now."),
                    mb::kIconInformation, false);
    if (!written)
        return ActionResult::Refused("Failed to Change Proxy Settings");
    return {};
}

bool CAppEngine::ReadProxyEnabled(bool& failed) {
    const std::optional<std::uint32_t> flags = services_.proxy.ReadFlags();
    if (!flags) {
        failed = true;
        ShowMessage("Failed to Read Proxy Connection Details", mb::kIconHand, false);
        return false;
    }
    return (*flags & IProxySettings::kProxy) != 0;
}

bool CAppEngine::WriteProxyEnabled(bool on) {
    try {
        // The whole value: automatic detection and a configuration script are cleared.
        const bool written = services_.proxy.WriteFlags(on ? IProxySettings::kProxy : IProxySettings::kDirect);
        if (!written)
            ShowMessage("Failed to Change Proxy Settings", mb::kIconInformation, false);
        services_.proxy.NotifyChanged();
        if (!services_.proxy.Refresh())
            ShowMessage(PlatformText("Failed to Refresh Internet Explorer"), mb::kIconInformation, false);
        return written;
    } catch (...) {
        ShowMessage("UnKnown Exception.", mb::kIconInformation, false);
        return false;
    }
}

ActionResult CAppEngine::HangUpModem() {
    const std::string name = EngineActionName(action::HangUpModem);
    LogAction(name, "Initiated");
    if (!ConfirmAction(name)) {
        LogAction(name, "Cancelled");
        return ActionResult::Cancelled();
    }
    const WaitCursorScope wait(*this);
    std::vector<IDialUpConnections::Connection> connections;
    const unsigned error = services_.dialUp.List(connections);
    std::string failure;
    if (error != 0) {
        WriteLog("RasEnumConnections failed: Error = " + std::to_string(error) + "\n");
        failure = "the dial-up connections could not be listed (error " + std::to_string(error) + ")";
    }
    // Only the first one; the others stay up.
    if (error == 0 && !connections.empty() && !services_.dialUp.IsGone(connections.front())) {
        // The window is served meanwhile; a connection that never goes is given up on, and
        // one the system refused to hang up is not waited for.
        if (!services_.dialUp.HangUp(connections.front())) {
            WriteLog(name + "\tThe connection could not be hung up");
            failure = "the connection could not be hung up";
        } else if (!services_.dialUp.WaitUntilGone(connections.front(), kHangUpWaitMilliseconds)) {
            const std::string still =
                "Connection still up after " + std::to_string(kHangUpWaitMilliseconds / 1000) + " seconds";
            WriteLog(name + "\t" + still);
            failure = "the connection is still up after " + std::to_string(kHangUpWaitMilliseconds / 1000) + " seconds";
        }
    }
    LogAction(name, "Completed");
    if (failure.empty())
        return {};
    const std::string notice = name + " did not succeed: " + failure + ".";
    TellUser(notice);
    return ActionResult::Refused(notice);
}

void CAppEngine::CreateDesktopShortcut() {
    if (!services_.launchers.Begin()) {
        ShowMessage(shortcut::texts::kNoComponentSystem, mb::kIconHand, true);
        return;
    }
    if (const std::optional<SelectedFunction> chosen = RunSelectFunctionDialog()) {
        const std::optional<DesktopShortcut> shortcut =
            MakeDesktopShortcut(chosen->line, chosen->withConfirmation, services_.settings.GetExecutablePath());
        if (shortcut) {
            if (services_.launchers.Create(*shortcut))
                ShowMessage(shortcut::texts::kCreated, mb::kIconInformation, false);
            else
                ShowMessage(shortcut::texts::kNotCreated, mb::kIconHand, true);
        }
    }
    services_.launchers.End();
}

}  // namespace quillmere
