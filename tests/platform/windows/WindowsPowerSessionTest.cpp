// The real CAppEngine with CWindowsPowerSession and CWindowsWakeTimers, the machine calls
// replaced by recorders: the flags of each request, the privilege before it, the suspend
// fallback, the log lines of a refusal and the wake timer armed before a hibernation.
// Nothing here reaches the real calls.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/AppEngine.h"
#include "engine/MessageBoxTypes.h"
#include "engine/MessageLine.h"
#include "fakes/FakeServices.h"
#include "fakes/FakeWakeTimers.h"
#include "fakes/LogMessages.h"
#include "platform/windows/MachineCalls.h"
#include "platform/windows/WindowsPowerSession.h"
#include "platform/windows/WindowsSystemErrors.h"
#include "platform/windows/WindowsWakeTimers.h"

using namespace quillmere;
using namespace quillmere::test;
using Strings = std::vector<std::string>;

namespace {

constexpr const char* kPrivilegeMessage =
    "Could not Adjust Token Privilidges.Please do check whether you have the required access.";

// What the recorders do and what they saw, the screen's events included, in order.
struct Script {
    DWORD adjustError = ERROR_SUCCESS;  // ERROR_NOT_ALL_ASSIGNED: the user lacks the privilege
    bool suspendBound = true;
    BOOLEAN suspendResult = TRUE;
    BOOL powerStateResult = TRUE;
    BOOL exitResult = TRUE;
    DWORD refusalError = ERROR_ACCESS_DENIED;
    // What GetLastError says after a wake timer is set: 722 (Wine) when
    // the computer cannot be woken.
    DWORD timerError = ERROR_SUCCESS;
    // The hibernate-and-resume dialog's answer.
    std::optional<Moment> wakeTime;
    Strings events;
};
Script* g_script = nullptr;

void Record(const std::string& event) { g_script->events.push_back(event); }

BOOL WINAPI RecordAdjust(HANDLE, BOOL disableAll, PTOKEN_PRIVILEGES state, DWORD, PTOKEN_PRIVILEGES previous, PDWORD) {
    LUID shutdown{};
    LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &shutdown);
    const bool asked = !disableAll && state && state->PrivilegeCount == 1 && !previous &&
                       state->Privileges[0].Luid.LowPart == shutdown.LowPart &&
                       state->Privileges[0].Luid.HighPart == shutdown.HighPart &&
                       state->Privileges[0].Attributes == SE_PRIVILEGE_ENABLED;
    Record(asked ? "privilege" : "privilege: wrong arguments");
    SetLastError(g_script->adjustError);
    return TRUE;
}

BOOL WINAPI RecordExit(UINT flags, DWORD reason) {
    Record("ExitWindowsEx " + std::to_string(flags) + " " + std::to_string(reason));
    if (!g_script->exitResult)
        SetLastError(g_script->refusalError);
    return g_script->exitResult;
}

BOOLEAN WINAPI RecordSuspend(BOOLEAN hibernate, BOOLEAN forceCritical, BOOLEAN disableWake) {
    Record("SetSuspendState " + std::to_string(hibernate) + " " + std::to_string(forceCritical) + " " +
           std::to_string(disableWake));
    if (!g_script->suspendResult)
        SetLastError(g_script->refusalError);
    return g_script->suspendResult;
}

MachineCalls::SetSuspendStateFn BindRecorder() { return g_script->suspendBound ? &RecordSuspend : nullptr; }

BOOL WINAPI RecordPowerState(BOOL suspend, BOOL force) {
    Record("SetSystemPowerState " + std::to_string(suspend) + " " + std::to_string(force));
    if (!g_script->powerStateResult)
        SetLastError(g_script->refusalError);
    return g_script->powerStateResult;
}

DWORD WINAPI RecordHangUp(HANDLE) {
    Record("RasHangUp");
    return ERROR_SUCCESS;
}

// Timer handles are numbers of the recorder's own, never real ones.
HANDLE WINAPI RecordCreateTimer(LPSECURITY_ATTRIBUTES, BOOL, LPCSTR) {
    Record("CreateWaitableTimer");
    return reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(0x100));
}

BOOL WINAPI RecordSetTimer(HANDLE, const LARGE_INTEGER* due, LONG, PTIMERAPCROUTINE, LPVOID, BOOL resume) {
    Record("SetWaitableTimer " + std::to_string(due->QuadPart) + (resume ? " resume" : ""));
    if (g_script->timerError != ERROR_SUCCESS)
        SetLastError(g_script->timerError);
    return TRUE;
}

BOOL WINAPI RecordCancelTimer(HANDLE) {
    Record("CancelWaitableTimer");
    return TRUE;
}

BOOL WINAPI RecordCloseTimer(HANDLE) {
    Record("CloseHandle");
    return TRUE;
}

MachineCalls Recorders() {
    MachineCalls calls;
    calls.adjustTokenPrivileges = &RecordAdjust;
    calls.exitWindowsEx = &RecordExit;
    calls.bindSetSuspendState = &BindRecorder;
    calls.setSystemPowerState = &RecordPowerState;
    calls.rasHangUp = &RecordHangUp;
    calls.createWaitableTimerA = &RecordCreateTimer;
    calls.setWaitableTimer = &RecordSetTimer;
    calls.cancelWaitableTimer = &RecordCancelTimer;
    calls.closeTimer = &RecordCloseTimer;
    return calls;
}

// For the whole program: the machine is never acted on, whichever test runs.
struct NoMachineCalls : ::testing::Environment {
    void SetUp() override {
        static Script idle;
        if (!g_script)
            g_script = &idle;
        SetMachineCalls(Recorders());
    }
};
const auto* const kNoMachineCalls = ::testing::AddGlobalTestEnvironment(new NoMachineCalls);

class ScriptedEngine : public CAppEngine {
public:
    using CAppEngine::CAppEngine;

protected:
    bool RunConfirmationDialog(const std::string& name) override {
        Record("confirm " + name);
        return true;
    }
    int ShowMessageBox(const std::string& body, const std::string&, unsigned) override {
        Record("message " + body);
        return mb::kIdOk;
    }
    void ShowMainWindow() override { Record("show"); }
    std::optional<Moment> RunHibernateAndResumeDialog() override {
        Record("dialog");
        return g_script->wakeTime;
    }
    std::optional<SelectedFunction> RunSelectFunctionDialog() override { return std::nullopt; }
};

struct WindowsPowerEngine : ::testing::Test, FakeServices {
    WindowsPowerEngine() {
        previous_ = g_script;
        g_script = &script;
        SetMachineCalls(Recorders());
    }
    ~WindowsPowerEngine() override { g_script = previous_; }

    // The log's messages, without their date-time text.
    Strings LogMessages() const {
        return test::LogMessages(settings.GetLogFilePath(), dateTime.FormatDateTime(clock.Now()));
    }

    Script script;
    CWindowsPowerSession power;
    CWindowsWakeTimers windowsTimers;
    ScriptedEngine engine{EngineServices{clock, dateTime, power, desktop, errors, settings, windowsTimers,
                                         actions.windows, actions.screenSaver, actions.proxy, actions.dialUp, launchers,
                                         &notifier}};

private:
    Script* previous_ = nullptr;
};

struct RequestCase {
    ActionCode code;
    std::string name;
    std::string request;  // the recorded machine call
    bool exit;
};

const std::vector<RequestCase> kRequests = {
    {1, "ShutDown Computer", "ExitWindowsEx 1 0", true},
    {2, "ShutDown Computer (Brute)", "ExitWindowsEx 5 0", true},
    {3, "LogOff Current User", "ExitWindowsEx 0 0", true},
    {4, "LogOff Current User (Brute)", "ExitWindowsEx 4 0", true},
    {5, "Restart Computer", "ExitWindowsEx 2 0", true},
    {6, "Restart Computer (Brute)", "ExitWindowsEx 6 0", true},
    {10, "Stand By Computer", "SetSuspendState 0 0 0", false},
    {11, "Hibernate Computer", "SetSuspendState 1 0 0", false},
};

}  // namespace

TEST_F(WindowsPowerEngine, EachCodeEnablesThePrivilegeThenMakesItsRequest) {
    for (const RequestCase& c : kRequests) {
        script.events.clear();
        std::remove(settings.GetLogFilePath().c_str());
        engine.RunAction(c.code);

        // The exits enable the privilege before anything else; the suspends after the
        // confirmation. Either way it comes before the request.
        const Strings expected = c.exit ? Strings{"privilege", "confirm " + c.name, c.request}
                                        : Strings{"confirm " + c.name, "privilege", c.request};
        EXPECT_EQ(script.events, expected) << c.code;
        const Strings log = {"Action\t" + c.name + "\tInitiated",
                             "Action\t" + c.name + (c.exit ? "\tContinuing" : "\tCompleted")};
        EXPECT_EQ(LogMessages(), log) << c.code;
    }
}

TEST_F(WindowsPowerEngine, APrivilegeNotHeldIsShownAndTheRequestIsStillMade) {
    script.adjustError = ERROR_NOT_ALL_ASSIGNED;
    for (const RequestCase& c : kRequests) {
        script.events.clear();
        engine.RunAction(c.code);
        const std::string message = std::string("message ") + kPrivilegeMessage;
        const Strings expected = c.exit ? Strings{"privilege", message, "confirm " + c.name, c.request}
                                        : Strings{"confirm " + c.name, "privilege", message, c.request};
        EXPECT_EQ(script.events, expected) << c.code;
    }
}

TEST_F(WindowsPowerEngine, ASuspendFallsBackToSetSystemPowerState) {
    struct Case {
        bool bound;
        BOOLEAN result;
    };
    // SetSuspendState missing, or there and refusing.
    for (const Case fallback : {Case{false, TRUE}, Case{true, FALSE}}) {
        script.suspendBound = fallback.bound;
        script.suspendResult = fallback.result;
        script.events.clear();
        engine.RunAction(10);
        engine.RunAction(11);
        Strings expected = {"confirm Stand By Computer", "privilege"};
        if (fallback.bound)
            expected.push_back("SetSuspendState 0 0 0");
        expected.insert(expected.end(), {"SetSystemPowerState 1 1", "confirm Hibernate Computer", "privilege"});
        if (fallback.bound)
            expected.push_back("SetSuspendState 1 0 0");
        expected.push_back("SetSystemPowerState 0 0");
        EXPECT_EQ(script.events, expected) << fallback.bound;
    }
    // The fallback took both: each is Completed.
    const Strings log = LogMessages();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Action\tStand By Computer\tCompleted"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Action\tHibernate Computer\tCompleted"), 2);
}

TEST_F(WindowsPowerEngine, ARefusalLogsItsErrorCodeAndNeverCompleted) {
    struct Case {
        ActionCode code;
        std::string name;
        DWORD error;
        std::string failure;
    };
    const std::vector<Case> cases = {
        {1, "ShutDown Computer", ERROR_ACCESS_DENIED, "Last Action 1\tCould not be Initiated\tLast Error 5"},
        {2, "ShutDown Computer (Brute)", ERROR_ACCESS_DENIED, "Last Action 1\tCould not be Initiated\tLast Error 5"},
        {3, "LogOff Current User", ERROR_ACCESS_DENIED, "Last Action 0\tCould not be Initiated\tLast Error 5"},
        {5, "Restart Computer", ERROR_PRIVILEGE_NOT_HELD, "Last Action 2\tCould not be Initiated\tLast Error 1314"},
        {6, "Restart Computer (Brute)", ERROR_PRIVILEGE_NOT_HELD,
         "Last Action 2\tCould not be Initiated\tLast Error 1314"},
        // A refusal that sets no code still reads as one.
        {4, "LogOff Current User (Brute)", ERROR_SUCCESS, "Last Action 0\tCould not be Initiated\tLast Error 31"},
        // A suspend is refused when SetSuspendState and its fallback both refuse.
        {10, "Stand By Computer", ERROR_ACCESS_DENIED, "Last Action 10\tCould not be Initiated\tLast Error 5"},
        {11, "Hibernate Computer", ERROR_NOT_SUPPORTED, "Last Action 11\tCould not be Initiated\tLast Error 50"},
    };
    script.exitResult = FALSE;
    script.suspendResult = FALSE;
    script.powerStateResult = FALSE;
    for (const Case& c : cases) {
        script.refusalError = c.error;
        std::remove(settings.GetLogFilePath().c_str());
        notifier.shown.clear();
        engine.RunAction(c.code);
        const bool exit = c.code < 10;
        // The system's own text for the code goes after the failure line, and to the user.
        const unsigned code = c.error == ERROR_SUCCESS ? ERROR_GEN_FAILURE : c.error;
        const std::string words = MessageLine(CWindowsSystemErrors().MessageFor(code));
        ASSERT_FALSE(words.empty()) << code;
        Strings expected = {"Action\t" + c.name + "\tInitiated", c.failure,
                            c.failure.substr(0, c.failure.find('\t')) + "\tSystem Message\t" + words};
        if (exit)
            expected.insert(expected.begin() + 1, "Action\t" + c.name + "\tContinuing");
        EXPECT_EQ(LogMessages(), expected) << c.code;
        EXPECT_EQ(notifier.Bodies(), Strings{c.name + " could not be initiated: " + words}) << c.code;
    }
}

TEST_F(WindowsPowerEngine, HibernateAndResumeArmsTheWakeTimerBeforeItHibernates) {
    const Moment wake = clock.Now().AddSeconds(3600);
    script.wakeTime = wake;
    const std::string due = std::to_string(*CWindowsWakeTimers::DueTime(wake));
    const std::string test = std::to_string(*CWindowsWakeTimers::DueTime(clock.Now().AddSeconds(60)));
    engine.RunAction(action::HibernateAndResume);
    // The test timer, armed and released; the dialog; the wake timer, then the hibernation.
    // The system took the request, so the timer stays armed for its time.
    EXPECT_EQ(script.events,
              (Strings{"CreateWaitableTimer", "SetWaitableTimer " + test + " resume", "CancelWaitableTimer",
                       "CloseHandle", "dialog", "CreateWaitableTimer", "SetWaitableTimer " + due + " resume",
                       "confirm Hibernate Computer", "privilege", "SetSuspendState 1 0 0"}));
    EXPECT_EQ(LogMessages(),
              (Strings{"Action\tHibernate Computer\tInitiated", "Action\tHibernate Computer\tCompleted"}));

    // A computer that cannot be woken: the test's message, the dialog, and no hibernation.
    script.events.clear();
    script.timerError = CWindowsWakeTimers::kResumeIgnored;
    engine.RunAction(action::HibernateAndResume);
    EXPECT_EQ(script.events,
              (Strings{"CreateWaitableTimer", "SetWaitableTimer " + test + " resume", "CloseHandle",
                       "message Test For the Action Says this function might not work.Please Make sure MotherBoard "
                       "Supports ACPI S4 State.",
                       "dialog", "CreateWaitableTimer", "SetWaitableTimer " + due + " resume", "CloseHandle"}));
}

TEST(MachineCalls, TheRealTableIsCompleteAndReplaceable) {
    const MachineCalls& real = RealMachineCalls();
    EXPECT_TRUE(real.adjustTokenPrivileges && real.exitWindowsEx && real.bindSetSuspendState &&
                real.setSystemPowerState && real.rasHangUp);
    EXPECT_EQ(real.exitWindowsEx, &ExitWindowsEx);
    EXPECT_EQ(real.setSystemPowerState, &SetSystemPowerState);
    EXPECT_EQ(real.createWaitableTimerA, &CreateWaitableTimerA);
    EXPECT_EQ(real.setWaitableTimer, &SetWaitableTimer);
    EXPECT_EQ(real.cancelWaitableTimer, &CancelWaitableTimer);
    EXPECT_EQ(real.closeTimer, &CloseHandle);
    EXPECT_EQ(real.getSystemPowerStatus, &GetSystemPowerStatus);
    EXPECT_EQ(real.postMessageA, &PostMessageA);
    EXPECT_EQ(real.winExec, &WinExec);
    EXPECT_TRUE(real.shellExecuteA && real.getVersionExA && real.createToolhelp32Snapshot && real.process32First &&
                real.process32Next && real.closeSnapshot && real.openDesktopA && real.enumDesktopWindows &&
                real.closeDesktop && real.getForegroundWindow && real.internetQueryOptionA && real.internetSetOptionA &&
                real.rasEnumConnectionsA && real.rasGetConnectStatusA);

    // Replacing hands back what was there; putting that back restores it.
    const MachineCalls recorders = SetMachineCalls(real);
    EXPECT_EQ(CurrentMachineCalls().exitWindowsEx, &ExitWindowsEx);
    EXPECT_EQ(SetMachineCalls(recorders).exitWindowsEx, &ExitWindowsEx);
    EXPECT_EQ(CurrentMachineCalls().exitWindowsEx, &RecordExit);
}
