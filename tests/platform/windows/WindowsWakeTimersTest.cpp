// CWindowsWakeTimers and CWindowsPowerStatus with the machine calls replaced by recorders:
// what each timer is armed with, what is released, and how the power status reads. The
// program runs with TZ=America/New_York, which Wine takes as the process's time zone.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "base/Moment.h"
#include "daily/Battery.h"
#include "platform/windows/MachineCalls.h"
#include "platform/windows/WindowsPowerStatus.h"
#include "platform/windows/WindowsWakeTimers.h"

using namespace quillmere;
using Strings = std::vector<std::string>;

namespace {

struct Script {
    BOOL setResult = TRUE;
    // What GetLastError says after the set.
    DWORD setError = ERROR_SUCCESS;
    bool createFails = false;
    std::vector<LONGLONG> dueTimes;
    Strings events;
    BOOL statusResult = TRUE;
    SYSTEM_POWER_STATUS status{};
};
Script* g_script = nullptr;
// Handles the recorder gives out: never real ones.
UINT_PTR g_nextHandle = 0x100;

std::string Name(HANDLE timer) { return std::to_string(reinterpret_cast<UINT_PTR>(timer)); }

HANDLE WINAPI RecordCreate(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, LPCSTR name) {
    if (g_script->createFails) {
        g_script->events.push_back("create failed");
        return nullptr;
    }
    const HANDLE timer = reinterpret_cast<HANDLE>(g_nextHandle++);
    g_script->events.push_back("create " + Name(timer) + (attributes ? " attributes" : "") +
                               (manualReset ? " manual" : " auto") + (name ? " named" : ""));
    return timer;
}

BOOL WINAPI RecordSet(HANDLE timer, const LARGE_INTEGER* due, LONG period, PTIMERAPCROUTINE completion, LPVOID,
                      BOOL resume) {
    g_script->dueTimes.push_back(due->QuadPart);
    g_script->events.push_back("set " + Name(timer) + " period " + std::to_string(period) +
                               (completion ? " completion" : "") + (resume ? " resume" : " no resume"));
    // The call leaves the error alone on success, unless it has something to say.
    if (!g_script->setResult || g_script->setError != ERROR_SUCCESS)
        SetLastError(g_script->setError);
    return g_script->setResult;
}

BOOL WINAPI RecordCancel(HANDLE timer) {
    g_script->events.push_back("cancel " + Name(timer));
    return TRUE;
}

BOOL WINAPI RecordClose(HANDLE timer) {
    g_script->events.push_back("close " + Name(timer));
    return TRUE;
}

BOOL WINAPI RecordPowerStatus(LPSYSTEM_POWER_STATUS status) {
    *status = g_script->status;
    return g_script->statusResult;
}

// Only the calls of this program's classes are replaced; the rest stay idle.
struct TimerRecorders : ::testing::Environment {
    void SetUp() override {
        static Script idle;
        g_script = &idle;
        MachineCalls calls;
        calls.createWaitableTimerA = &RecordCreate;
        calls.setWaitableTimer = &RecordSet;
        calls.cancelWaitableTimer = &RecordCancel;
        calls.closeTimer = &RecordClose;
        calls.getSystemPowerStatus = &RecordPowerStatus;
        SetMachineCalls(calls);
    }
};
const auto* const kRecorders = ::testing::AddGlobalTestEnvironment(new TimerRecorders);

struct WakeTimers : ::testing::Test {
    WakeTimers() {
        previous_ = g_script;
        g_script = &script;
        g_nextHandle = 0x100;
    }
    ~WakeTimers() override { g_script = previous_; }

    Script script;

private:
    Script* previous_ = nullptr;
};

LONGLONG FileTimeOf(const CivilTime& utc) {
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(utc.year);
    time.wMonth = static_cast<WORD>(utc.month);
    time.wDay = static_cast<WORD>(utc.day);
    time.wHour = static_cast<WORD>(utc.hour);
    time.wMinute = static_cast<WORD>(utc.minute);
    time.wSecond = static_cast<WORD>(utc.second);
    FILETIME file{};
    EXPECT_TRUE(SystemTimeToFileTime(&time, &file));
    ULARGE_INTEGER value{};
    value.LowPart = file.dwLowDateTime;
    value.HighPart = file.dwHighDateTime;
    return static_cast<LONGLONG>(value.QuadPart);
}

}  // namespace

TEST_F(WakeTimers, TheProgramRunsInNewYorkTime) {
    // Without it the next case would prove nothing.
    TIME_ZONE_INFORMATION zone{};
    ASSERT_NE(GetTimeZoneInformation(&zone), TIME_ZONE_ID_INVALID);
    EXPECT_EQ(zone.Bias, 300);
    EXPECT_EQ(zone.DaylightBias, -60);
}

TEST_F(WakeTimers, EachTimeIsArmedAtItsOwnOffsetFromUniversalTime) {
    // Eastern time: UTC-5, and UTC-4 from the second Sunday of March, 02:00, to the first
    // Sunday of November, 02:00. Whatever today's offset, one side of each pair differs
    // from it, so an offset taken from now would miss by an hour there.
    struct Case {
        CivilTime local;
        CivilTime utc;
    };
    const Case cases[] = {
        {{2027, 1, 15, 12, 0, 0}, {2027, 1, 15, 17, 0, 0}},
        {{2027, 7, 15, 12, 0, 0}, {2027, 7, 15, 16, 0, 0}},
        // Either side of the spring change (14 March 2027) and of the autumn one (7 November).
        {{2027, 3, 14, 1, 59, 59}, {2027, 3, 14, 6, 59, 59}},
        {{2027, 3, 14, 3, 0, 0}, {2027, 3, 14, 7, 0, 0}},
        {{2027, 11, 7, 0, 59, 59}, {2027, 11, 7, 4, 59, 59}},
        {{2027, 11, 7, 2, 0, 0}, {2027, 11, 7, 7, 0, 0}},
        // A day's wake-up just after midnight, across the year's end.
        {{2027, 12, 31, 23, 30, 0}, {2028, 1, 1, 4, 30, 0}},
    };
    CWindowsWakeTimers timers;
    for (const Case& c : cases) {
        SCOPED_TRACE(Moment::FromCivil(c.local).WholeSeconds());
        script.dueTimes.clear();
        ASSERT_TRUE(timers.Arm(Moment::FromCivil(c.local), WakeFrom::Hibernation));
        ASSERT_EQ(script.dueTimes.size(), 1u);
        // Positive: an absolute time.
        EXPECT_EQ(script.dueTimes[0], FileTimeOf(c.utc));
        EXPECT_EQ(CWindowsWakeTimers::DueTime(Moment::FromCivil(c.local)), FileTimeOf(c.utc));
    }
}

TEST_F(WakeTimers, ArmsAnUnnamedManualResetTimerWithResumeAndCancelReleasesIt) {
    {
        CWindowsWakeTimers timers;
        const auto first = timers.Arm(Moment::FromCivil(2027, 1, 15, 12), WakeFrom::Sleep);
        const auto second = timers.Arm(Moment::FromCivil(2027, 1, 16, 12), WakeFrom::Hibernation);
        ASSERT_TRUE(first && second);
        EXPECT_NE(*first, *second);
        timers.Cancel(*first);
        // Twice, or an id never given: nothing more happens.
        timers.Cancel(*first);
        timers.Cancel(*second + 100);
        EXPECT_EQ(script.events, (Strings{"create 256 manual", "set 256 period 0 resume", "create 257 manual",
                                          "set 257 period 0 resume", "cancel 256", "close 256"}));
        script.events.clear();
    }
    // What is still armed at the end is released with the timers, not cancelled.
    EXPECT_EQ(script.events, Strings{"close 257"});
}

TEST_F(WakeTimers, ATimerThatCannotWakeTheComputerFailsAndIsReleased) {
    struct Case {
        BOOL result;
        DWORD error;
        const char* why;
    };
    const Case cases[] = {
        {TRUE, ERROR_NOT_SUPPORTED, "set, but resume not supported"},
        {TRUE, CWindowsWakeTimers::kResumeIgnored, "set, resume ignored (Wine)"},
        {FALSE, ERROR_ACCESS_DENIED, "refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        script.events.clear();
        script.setResult = c.result;
        script.setError = c.error;
        g_nextHandle = 0x100;
        CWindowsWakeTimers timers;
        // An error left over from before does not count against the set.
        SetLastError(ERROR_NOT_SUPPORTED);
        EXPECT_FALSE(timers.Arm(Moment::FromCivil(2027, 1, 15, 12), WakeFrom::Hibernation));
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(script.events, (Strings{"create 256 manual", "set 256 period 0 resume", "close 256"}));
    }
    // A stale error before a set that says nothing is no failure.
    script.setResult = TRUE;
    script.setError = ERROR_SUCCESS;
    CWindowsWakeTimers timers;
    SetLastError(CWindowsWakeTimers::kResumeIgnored);
    EXPECT_TRUE(timers.Arm(Moment::FromCivil(2027, 1, 15, 12), WakeFrom::Hibernation));
}

TEST_F(WakeTimers, NoTimerIsMadeForATimeOutsideTheSystemsCalendarNorWhenNoneCanBeMade) {
    CWindowsWakeTimers timers;
    EXPECT_FALSE(timers.Arm(Moment::FromCivil(1500, 1, 1), WakeFrom::Sleep));
    EXPECT_TRUE(script.events.empty());
    script.createFails = true;
    EXPECT_FALSE(timers.Arm(Moment::FromCivil(2027, 1, 15, 12), WakeFrom::Sleep));
    EXPECT_EQ(script.events, Strings{"create failed"});
}

TEST_F(WakeTimers, ThePowerStatusReadsTheSystemsRecord) {
    struct Case {
        BYTE acLine;
        BYTE flag;
        BYTE percent;
        DWORD lifeTime;
        DWORD fullLifeTime;
        PowerStatusRecord expected;
    };
    const Case cases[] = {
        {0, 1, 80, 5400, 7200, {0, 1, 80, 5400, 7200}},
        {1, 8, 100, static_cast<DWORD>(-1), static_cast<DWORD>(-1), {1, 8, 100, -1, -1}},
        {255, 255, 255, static_cast<DWORD>(-1), static_cast<DWORD>(-1), {255, 255, 255, -1, -1}},
    };
    CWindowsPowerStatus source;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.acLine));
        script.status.ACLineStatus = c.acLine;
        script.status.BatteryFlag = c.flag;
        script.status.BatteryLifePercent = c.percent;
        script.status.BatteryLifeTime = c.lifeTime;
        script.status.BatteryFullLifeTime = c.fullLifeTime;
        PowerStatusRecord record;
        ASSERT_TRUE(source.Read(record));
        EXPECT_EQ(record.acLineStatus, c.expected.acLineStatus);
        EXPECT_EQ(record.batteryFlag, c.expected.batteryFlag);
        EXPECT_EQ(record.batteryLifePercent, c.expected.batteryLifePercent);
        EXPECT_EQ(record.batteryLifeTime, c.expected.batteryLifeTime);
        EXPECT_EQ(record.batteryFullLifeTime, c.expected.batteryFullLifeTime);
        EXPECT_EQ(CBattery(source).AcLineStatus(), c.acLine);
    }
    // A status the system cannot give reads as unknown.
    script.statusResult = FALSE;
    PowerStatusRecord record;
    EXPECT_FALSE(source.Read(record));
    CBattery battery(source);
    EXPECT_FALSE(battery.IsValid());
    EXPECT_EQ(battery.AcLineStatus(), PowerStatusRecord::kUnknown);
}
