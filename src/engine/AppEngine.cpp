#include "engine/AppEngine.h"

#include "engine/BrowserClasses.h"
#include "engine/IClock.h"
#include "engine/IDesktopServices.h"
#include "engine/INetworkSettings.h"
#include "engine/ISystemErrors.h"
#include "engine/IWindowSystem.h"
#include "engine/MessageBoxTypes.h"
#include "hotkeys/HotKeyRoutes.h"
#include "settings/AppSettings.h"
#include "settings/AppTitle.h"

namespace quillmere {
namespace {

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

void CAppEngine::RunAction(ActionCode code) {
    const ConfirmationScope scope(*this, Confirmation::AsSwitch);
    Dispatch(code);
}

void CAppEngine::RunWithoutConfirmation(ActionCode code) {
    const ConfirmationScope scope(*this, Confirmation::Without);
    Dispatch(code);
}

void CAppEngine::Dispatch(ActionCode code) {
    if (code >= action::WithoutConfirmation)
        code -= action::WithoutConfirmation;
    switch (code) {
    case action::None: return;
    case action::ShutDown: PowerAction(PowerKind::ShutDown, false); return;
    case action::ShutDownBrute: PowerAction(PowerKind::ShutDown, true); return;
    case action::LogOff: PowerAction(PowerKind::LogOff, false); return;
    case action::LogOffBrute: PowerAction(PowerKind::LogOff, true); return;
    case action::Restart: PowerAction(PowerKind::Restart, false); return;
    case action::RestartBrute: PowerAction(PowerKind::Restart, true); return;
    case action::StandBy: StandByComputer(); return;
    case action::Hibernate: HibernateComputer(); return;
    case action::HibernateAndResume: HibernateAndResumeSteps(); return;
    case action::CloseIEWindows: CloseAllIEWindows(); return;
    case action::ToggleProxy: ToggleUseProxy(); return;
    case action::MonitorOff: PowerMonitorOff(); return;
    case action::HangUpModem: HangUpModem(); return;
    case action::MonitorOn: PowerMonitorOn(); return;
    case action::CloseBrowsers: CloseBrowsers(); return;
    case action::StartScreenSaver: StartDefaultScreenSaver(); return;
    case action::StopScreenSaver: StopScreenSaver(); return;
    default: ShowMainWindow(); return;
    }
}

void CAppEngine::HandleRunActionRequest(std::uint32_t code) {
    // The dispatch removes the 1000 itself, once, as for the first start's code: 2001 only
    // shows the window. A code that reads negative (a second start's -1) names no action.
    const auto value = static_cast<std::int32_t>(code);
    if (value < 0) {
        ShowMainWindow();
        return;
    }
    RunCommandLineCode(value);
}

void CAppEngine::RunCommandLineCode(int code) {
    if (code == action::None)
        return;
    // Without confirmation is this action's alone: the switch keeps its value, so the
    // schedule's and the daily actions' later runs still count down as the user set it.
    if (code >= action::WithoutConfirmation) {
        RunWithoutConfirmation(code);
        return;
    }
    confirmationSwitch_ = 1;
    RunAction(code);
}

void CAppEngine::HandleHotKey(int hotKeyId) {
    confirmationSwitch_ = 1;
    const ActionCode code = HotKeyActionCode(hotKeyId);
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

void CAppEngine::RemoveOversizedLog() const { log_.RemoveOversizedLog(); }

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

void CAppEngine::PowerAction(PowerKind kind, bool force) {
    switch (kind) {
    case PowerKind::StandBy:
    case PowerKind::Hibernate: SuspendRequest(kind); return;
    case PowerKind::ShutDown:
        ExitAction(kind, force, EngineActionName(force ? action::ShutDownBrute : action::ShutDown));
        return;
    case PowerKind::Restart:
        ExitAction(kind, force, EngineActionName(force ? action::RestartBrute : action::Restart));
        return;
    case PowerKind::LogOff:
        ExitAction(kind, force, EngineActionName(force ? action::LogOffBrute : action::LogOff));
        return;
    }
}

void CAppEngine::AskPrivilege(PowerKind kind) {
    if (!services_.power.MayRequest(kind))
        ShowMessage(kPrivilegeMessage, mb::kIconInformation, false);
}

unsigned CAppEngine::SuspendRequest(PowerKind kind) {
    AskPrivilege(kind);
    return services_.power.Request(kind, false);
}

void CAppEngine::LogRefusal(PowerKind kind, unsigned error) const {
    // Unanswered because the program is ending: nothing is known, so nothing is claimed.
    if (error == 0 || error == IPowerSession::kUnanswered)
        return;
    WriteLog("Last Action " + std::to_string(RefusedKindValue(kind)) + "\tCould not be Initiated\tLast Error " +
             std::to_string(error));
}

void CAppEngine::ExitAction(PowerKind kind, bool force, const std::string& name) {
    AskPrivilege(kind);
    LogAction(name, "Initiated");
    if (!ConfirmAction(name)) {
        LogAction(name, "Cancelled");
        return;
    }
    LogAction(name, "Continuing");
    LogRefusal(kind, services_.power.Request(kind, force));
}

CAppEngine::SuspendOutcome CAppEngine::SuspendAction(PowerKind kind, const std::string& name) {
    LogAction(name, "Initiated");
    if (!ConfirmAction(name)) {
        LogAction(name, "Cancelled");
        return SuspendOutcome::Cancelled;
    }
    // Completed only for a request the system took; a refusal gets the exits' failure line.
    const unsigned error = SuspendRequest(kind);
    if (error == 0) {
        LogAction(name, "Completed");
        return SuspendOutcome::Taken;
    }
    LogRefusal(kind, error);
    return error == IPowerSession::kUnanswered ? SuspendOutcome::Unanswered : SuspendOutcome::Refused;
}

void CAppEngine::StandByComputer() { SuspendAction(PowerKind::StandBy, EngineActionName(action::StandBy)); }

int CAppEngine::HibernateComputer() {
    return SuspendAction(PowerKind::Hibernate, EngineActionName(action::Hibernate)) == SuspendOutcome::Cancelled ? 0
                                                                                                                 : 1;
}

int CAppEngine::ArmWakeTimer(const Moment& wakeTime) {
    // The daily resume asks only for what it needs, a wake from sleep: where the system
    // can do more, the same timer also ends a hibernation.
    return services_.wakeTimers.Arm(wakeTime, WakeFrom::Sleep) ? 1 : 0;
}

int CAppEngine::HibernateWithWake(const Moment& wakeTime, bool testOnly) {
    const std::optional<IWakeTimers::TimerId> timer = services_.wakeTimers.Arm(wakeTime, WakeFrom::Hibernation);
    if (!timer)
        return 0;
    const SuspendOutcome outcome =
        testOnly ? SuspendOutcome::Cancelled : SuspendAction(PowerKind::Hibernate, EngineActionName(action::Hibernate));
    // A request the system took may return before the computer has gone to sleep (logind
    // answers at once), so its timer stays armed until its time: cancelling it now could
    // leave the computer hibernated for good. Where nothing went to sleep it goes at once.
    if (outcome == SuspendOutcome::Cancelled || outcome == SuspendOutcome::Refused)
        services_.wakeTimers.Cancel(*timer);
    return 1;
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

void CAppEngine::HibernateAndResumeSteps() {
    if (!TestWakeTimer(WakeFrom::Hibernation))
        ShowMessageBox(
            "Test For the Action Says this function might not work.Please Make sure MotherBoard Supports ACPI S4 "
            "State.",
            kAppTitle, mb::kOk | mb::kIconInformation);
    if (const std::optional<Moment> wakeTime = RunHibernateAndResumeDialog())
        HibernateWithWake(*wakeTime, false);
}

void CAppEngine::CloseAllIEWindows() { CloseBrowserWindows(action::CloseIEWindows, false); }

void CAppEngine::CloseBrowsers() { CloseBrowserWindows(action::CloseBrowsers, true); }

void CAppEngine::CloseBrowserWindows(ActionCode code, bool firefoxToo) {
    // Also over the confirmation, until the routine ends.
    const WaitCursorScope wait(*this);
    const std::string name = EngineActionName(code);
    LogAction(name, "Initiated");
    if (!ConfirmAction(name)) {
        LogAction(name, "Cancelled");
        return;
    }
    for (const IWindowSystem::Window& window : services_.windows.TopLevelWindows()) {
        if (IsBrowserFrameToClose(window, firefoxToo))
            services_.windows.RequestClose(window.id);
    }
    LogAction(name, "Completed");
}

void CAppEngine::MonitorPower(ActionCode code, bool on) {
    if (!ConfirmAction(EngineActionName(code)))
        return;
    // The confirmation's own window goes first, or its closing would wake the monitor.
    services_.windows.Pause(200);
    services_.windows.SetMonitorPower(on);
}

void CAppEngine::PowerMonitorOff() { MonitorPower(action::MonitorOff, false); }

void CAppEngine::PowerMonitorOn() { MonitorPower(action::MonitorOn, true); }

void CAppEngine::LaunchInternetExplorer() {
    const ConfirmationScope scope(*this, Confirmation::AsSwitch);
    if (ConfirmAction("Launch Internet Explorer"))
        services_.desktop.LaunchWebBrowser();
}

void CAppEngine::StartDefaultScreenSaver() { services_.screenSaver.StartDefault(); }

void CAppEngine::StopScreenSaver() {
    std::string error;
    if (services_.screenSaver.IsRunning(error))
        services_.screenSaver.Stop();
    else if (!error.empty())
        ShowMessageBox(error, kAppTitle, mb::kOk | mb::kIconWarning);
}

void CAppEngine::ToggleUseProxy() {
    if (!ConfirmAction(EngineActionName(action::ToggleProxy)))
        return;
    bool failed = false;
    const bool inUse = ReadProxyEnabled(failed);
    if (failed)
        return;
    WriteProxyEnabled(!inUse);
    failed = false;
    const bool nowInUse = ReadProxyEnabled(failed);
    if (!failed)
        ShowMessage(nowInUse ? "Internet Explorer is using Proxy Now." : "Internet Explorer is not using Proxy Now.",
                    mb::kIconInformation, false);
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

void CAppEngine::WriteProxyEnabled(bool on) {
    try {
        // The whole value: automatic detection and a configuration script are cleared.
        if (!services_.proxy.WriteFlags(on ? IProxySettings::kProxy : IProxySettings::kDirect))
            ShowMessage("Failed to Change Proxy Settings", mb::kIconInformation, false);
        services_.proxy.NotifyChanged();
        if (!services_.proxy.Refresh())
            ShowMessage("Failed to Refresh Internet Explorer", mb::kIconInformation, false);
    } catch (...) {
        ShowMessage("UnKnown Exception.", mb::kIconInformation, false);
    }
}

void CAppEngine::HangUpModem() {
    const std::string name = EngineActionName(action::HangUpModem);
    LogAction(name, "Initiated");
    if (!ConfirmAction(name)) {
        LogAction(name, "Cancelled");
        return;
    }
    const WaitCursorScope wait(*this);
    std::vector<IDialUpConnections::Connection> connections;
    const unsigned error = services_.dialUp.List(connections);
    if (error != 0)
        WriteLog("RasEnumConnections failed: Error = " + std::to_string(error) + "\n");
    // Only the first one; the others stay up.
    if (error == 0 && !connections.empty() && !services_.dialUp.IsGone(connections.front())) {
        // The window is served meanwhile; a connection that never goes is given up on, and
        // one the system refused to hang up is not waited for.
        if (!services_.dialUp.HangUp(connections.front()))
            WriteLog(name + "\tThe connection could not be hung up");
        else if (!services_.dialUp.WaitUntilGone(connections.front(), kHangUpWaitMilliseconds))
            WriteLog(name + "\tConnection still up after " + std::to_string(kHangUpWaitMilliseconds / 1000) +
                     " seconds");
    }
    LogAction(name, "Completed");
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
