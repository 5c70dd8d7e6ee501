// CRasDialUp over scripted remote access calls: the list's buffer grown to the size the
// system asks for, the hang-up of the first connection through the real engine, the
// failure line, and the wait for a connection that never goes, bounded and with the
// thread's messages served.

#include <gtest/gtest.h>

// The core's headers first: windows.h would rename their ReplaceFile to ReplaceFileA.
#include "fakes/FakeServices.h"
#include "fakes/LogMessages.h"
#include "fakes/ScriptedEngine.h"

#include "platform/windows/MachineCalls.h"
#include "platform/windows/RasDialUp.h"

#include <ras.h>
#include <raserror.h>

#include <chrono>
#include <deque>
#include <map>
#include <string>
#include <vector>

using namespace quillmere;
using namespace quillmere::test;
using Strings = std::vector<std::string>;
using Connections = std::vector<IDialUpConnections::Connection>;

namespace {

constexpr DWORD kEntry = sizeof(RASCONNA);

// One answer of RasEnumConnectionsA: the result, the connections and, for
// ERROR_BUFFER_TOO_SMALL, the size it reports as needed.
struct ListAnswer {
    DWORD result = ERROR_SUCCESS;
    Connections connections;
    DWORD neededBytes = 0;
};

struct RasScript {
    std::deque<ListAnswer> answers;
    // Status queries a connection answers before it reads as gone; missing: gone at once,
    // -1: never.
    std::map<IDialUpConnections::Connection, int> queriesUntilGone;
    Strings calls;
};
RasScript* g_ras = nullptr;

DWORD WINAPI ScriptedEnumerate(RASCONNA* buffer, LPDWORD bytes, LPDWORD count) {
    g_ras->calls.push_back("enumerate " + std::to_string(*bytes) + " " + std::to_string(buffer->dwSize));
    if (g_ras->answers.empty())
        return ERROR_INVALID_PARAMETER;
    const ListAnswer answer = g_ras->answers.front();
    g_ras->answers.pop_front();
    *count = static_cast<DWORD>(answer.connections.size());
    if (answer.result == ERROR_BUFFER_TOO_SMALL) {
        *bytes = answer.neededBytes;
        return answer.result;
    }
    if (answer.result != ERROR_SUCCESS) {
        *count = 0;
        return answer.result;
    }
    if (*bytes < *count * kEntry)
        return ERROR_BUFFER_TOO_SMALL;
    // The whole buffer the caller claims to have is written, as the system would.
    for (DWORD i = 0; i < *count; ++i) {
        ZeroMemory(&buffer[i], kEntry);
        buffer[i].dwSize = kEntry;
        buffer[i].hrasconn = reinterpret_cast<HRASCONN>(static_cast<UINT_PTR>(answer.connections[i]));
    }
    *bytes = *count * kEntry;
    return ERROR_SUCCESS;
}

std::string Name(HANDLE connection) { return std::to_string(reinterpret_cast<UINT_PTR>(connection)); }

DWORD WINAPI ScriptedStatus(HANDLE connection, RASCONNSTATUSA* status) {
    g_ras->calls.push_back(status->dwSize == sizeof(RASCONNSTATUSA) ? "status " + Name(connection)
                                                                    : "status: wrong size");
    const auto found = g_ras->queriesUntilGone.find(reinterpret_cast<UINT_PTR>(connection));
    if (found == g_ras->queriesUntilGone.end() || found->second == 0)
        return ERROR_INVALID_HANDLE;
    if (found->second > 0)
        --found->second;
    status->rasconnstate = RASCS_Connected;
    return ERROR_SUCCESS;
}

DWORD WINAPI RecordHangUp(HANDLE connection) {
    g_ras->calls.push_back("hang up " + Name(connection));
    return ERROR_SUCCESS;
}

struct RasDialUpTest : ::testing::Test, FakeServices {
    RasDialUpTest() {
        g_ras = &script;
        MachineCalls calls = CurrentMachineCalls();
        calls.rasEnumConnectionsA = &ScriptedEnumerate;
        calls.rasGetConnectStatusA = &ScriptedStatus;
        calls.rasHangUp = &RecordHangUp;
        previous_ = SetMachineCalls(calls);
    }
    ~RasDialUpTest() override {
        SetMachineCalls(previous_);
        g_ras = nullptr;
    }

    Strings LogMessages() const {
        return test::LogMessages(settings.GetLogFilePath(), dateTime.FormatDateTime(clock.Now()));
    }

    RasScript script;
    CRasDialUp dialUp;
    ScriptedEngine engine{EngineServices{clock, dateTime, power, desktop, errors, settings, wakeTimers, actions.windows,
                                         actions.screenSaver, actions.proxy, dialUp, launchers, &notifier}};

private:
    MachineCalls previous_;
};

const std::string kFirstCall = "enumerate " + std::to_string(kEntry) + " " + std::to_string(kEntry);

TEST_F(RasDialUpTest, TheHangUpTakesTheFirstConnectionAndWaitsUntilItIsGone) {
    const std::string failed = "RasEnumConnections failed: Error = ";
    struct Case {
        std::string name;
        std::vector<ListAnswer> answers;
        std::map<IDialUpConnections::Connection, int> queriesUntilGone;
        Strings calls;
        std::string failure;  // the log line between Initiated and Completed
    };
    const ListAnswer tooSmall{ERROR_BUFFER_TOO_SMALL, {}, 2 * kEntry};
    const std::string secondCall = "enumerate " + std::to_string(2 * kEntry) + " " + std::to_string(kEntry);
    const std::vector<Case> cases = {
        {"two connections",
         {tooSmall, {ERROR_SUCCESS, {0x11, 0x22}}},
         {{0x11, 2}, {0x22, -1}},
         {kFirstCall, secondCall, "status 17", "hang up 17", "status 17", "status 17"},
         ""},
        {"already gone", {{ERROR_SUCCESS, {0x11}}}, {}, {kFirstCall, "status 17"}, ""},
        {"none", {{ERROR_SUCCESS, {}}}, {}, {kFirstCall}, ""},
        {"no remote access service", {{ERROR_RASMAN_CANNOT_INITIALIZE, {}}}, {}, {kFirstCall}, failed + "711\n"},
        {"still too small after five attempts",
         {tooSmall, tooSmall, tooSmall, tooSmall, tooSmall},
         {},
         {kFirstCall, secondCall, secondCall, secondCall, secondCall},
         failed + "603\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(settings.GetLogFilePath().c_str());
        script.answers.assign(c.answers.begin(), c.answers.end());
        script.queriesUntilGone = c.queriesUntilGone;
        script.calls.clear();
        engine.RunAction(action::HangUpModem);
        EXPECT_EQ(script.calls, c.calls);
        Strings log = {"Action\tHang Up Modem\tInitiated", "Action\tHang Up Modem\tCompleted"};
        if (!c.failure.empty())
            log.insert(log.begin() + 1, c.failure);
        EXPECT_EQ(LogMessages(), log);
        // A list that could not be had is told to the user as well.
        EXPECT_EQ(notifier.shown.size(), c.failure.empty() ? 0u : 1u);
        notifier.shown.clear();
    }
}

TEST_F(RasDialUpTest, TheListIsAskedForAgainWithTheSizeTheSystemReported) {
    struct Case {
        std::string name;
        DWORD neededBytes;
        DWORD secondBytes;
    };
    const std::vector<Case> cases = {
        {"three connections", 3 * kEntry, 3 * kEntry},
        // Never less than the one entry whose size field is written.
        {"a size below one entry", 8, kEntry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Connections connections = c.secondBytes == kEntry ? Connections{0x31} : Connections{0x31, 0x32, 0x33};
        script.answers = {{ERROR_BUFFER_TOO_SMALL, connections, c.neededBytes}, {ERROR_SUCCESS, connections}};
        script.calls.clear();
        Connections listed;
        EXPECT_EQ(dialUp.List(listed), 0u);
        EXPECT_EQ(listed, connections);
        EXPECT_EQ(script.calls,
                  (Strings{kFirstCall, "enumerate " + std::to_string(c.secondBytes) + " " + std::to_string(kEntry)}));
    }
}

// Counts the thread timer's ticks: they come only while the thread's messages are served.
int g_ticks = 0;
void CALLBACK CountTick(HWND, UINT, UINT_PTR, DWORD) { ++g_ticks; }

TEST_F(RasDialUpTest, TheWaitServesTheThreadsMessagesAndGivesUpAtItsTime) {
    using Clock = std::chrono::steady_clock;
    script.queriesUntilGone = {{0x41, -1}, {0x42, 3}};
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, &CountTick);
    ASSERT_NE(timer, 0u);

    g_ticks = 0;
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(dialUp.WaitUntilGone(0x41, 400));
    const Clock::duration waited = Clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(400));
    EXPECT_LT(waited, std::chrono::seconds(5));
    EXPECT_GT(g_ticks, 0) << "the timer was not served";
    // A pause between the queries, not a busy loop.
    EXPECT_GE(script.calls.size(), 2u);
    EXPECT_LT(script.calls.size(), 100u);

    script.calls.clear();
    EXPECT_TRUE(dialUp.WaitUntilGone(0x42, 10000));
    EXPECT_EQ(script.calls, Strings(4, "status 66"));
    KillTimer(nullptr, timer);
}

}  // namespace
