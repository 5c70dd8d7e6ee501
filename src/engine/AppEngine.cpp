#include "engine/AppEngine.h"

#include "engine/IDesktopServices.h"
#include "engine/ISystemErrors.h"
#include "hotkeys/HotKeyRoutes.h"
#include "engine/MessageBoxTypes.h"
#include "settings/AppSettings.h"
#include "settings/AppTitle.h"

namespace quillmere {
namespace {

constexpr const char* kPrivilegeMessage =
    "Could not Adjust Token Privilidges.Please do check whether you have the required access.";

// The value the refusal line names for each exit kind, without the force flag.
int ExitKindValue(PowerKind kind) {
    switch (kind) {
    case PowerKind::ShutDown: return 1;
    case PowerKind::Restart: return 2;
    default: return 0;
    }
}

}  // namespace

CAppEngine::CAppEngine(const EngineServices& services)
    : services_(services),
      log_([&settings = services.settings] { return settings.GetLogFilePath(); }, services.clock, services.dateTime) {}

CAppEngine::~CAppEngine() = default;

void CAppEngine::RunAction(ActionCode code) {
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
    default: ShowMainWindow(); return;
    }
}

void CAppEngine::HandleRunActionRequest(std::uint32_t code) {
    confirmationSwitch_ = code >= static_cast<std::uint32_t>(action::WithoutConfirmation) ? 0 : 1;
    // RunAction removes the 1000 itself, once, as for the first start's code: 2001 only
    // shows the window. A code that reads negative (a second start's -1) names no action.
    const auto value = static_cast<std::int32_t>(code);
    if (value < 0)
        ShowMainWindow();
    else
        RunAction(value);
}

void CAppEngine::RunCommandLineCode(int code) {
    if (code == action::None)
        return;
    confirmationSwitch_ = code >= action::WithoutConfirmation ? 0 : 1;
    RunAction(code);
}

void CAppEngine::HandleHotKey(int hotKeyId) {
    confirmationSwitch_ = 1;
    const ActionCode code = HotKeyActionCode(hotKeyId);
    if (code != action::None)
        RunAction(code);
}

bool CAppEngine::ConfirmAction(const std::string& name) {
    if (confirmationSwitch_ == 0)
        return true;
    return RunConfirmationDialog(name);
}

void CAppEngine::WriteLog(const std::string& message) const { log_.WriteLog(message); }

void CAppEngine::RemoveOversizedLog() const { log_.RemoveOversizedLog(); }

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
    if (!services_.power.MayRequest(kind))
        ShowMessage(kPrivilegeMessage, mb::kIconInformation, false);
    switch (kind) {
    case PowerKind::StandBy:
    case PowerKind::Hibernate:
        // A failed suspend is silent: the caller writes Completed whatever happened.
        services_.power.Request(kind, false);
        return;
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

void CAppEngine::ExitAction(PowerKind kind, bool force, const std::string& name) {
    LogAction(name, "Initiated");
    if (!ConfirmAction(name)) {
        LogAction(name, "Cancelled");
        return;
    }
    LogAction(name, "Continuing");
    const unsigned error = services_.power.Request(kind, force);
    if (error != 0) {
        WriteLog("Last Action " + std::to_string(ExitKindValue(kind)) + "\tCould not be Initiated\tLast Error " +
                 std::to_string(error));
    }
}

int CAppEngine::SuspendAction(PowerKind kind, const std::string& name) {
    LogAction(name, "Initiated");
    if (!ConfirmAction(name)) {
        LogAction(name, "Cancelled");
        return 0;
    }
    PowerAction(kind, false);
    LogAction(name, "Completed");
    return 1;
}

void CAppEngine::StandByComputer() { SuspendAction(PowerKind::StandBy, EngineActionName(action::StandBy)); }

int CAppEngine::HibernateComputer() { return SuspendAction(PowerKind::Hibernate, EngineActionName(action::Hibernate)); }

}  // namespace quillmere
