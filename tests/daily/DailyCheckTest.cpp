#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "daily/DailyCheck.h"
#include "fakes/FakeServices.h"
#include "fakes/FakeWakeTimers.h"
#include "fakes/ScriptedEngine.h"
#include "settings/AppSettings.h"
#include "settings/PlatformTexts.h"

using namespace quillmere;
using namespace quillmere::test;

namespace {

// The time of day without seconds, as some locales show it.
class MinuteDateTimeText : public FakeDateTimeText {
public:
    std::string FormatTime(const Moment& m) const override {
        const CivilTime t = m.ToCivil();
        char time[32];
        std::snprintf(time, sizeof time, "%d:%02d %s", t.hour % 12 == 0 ? 12 : t.hour % 12, t.minute,
                      t.hour < 12 ? "AM" : "PM");
        return time;
    }
};

// An engine whose confirmation can run a nested refresh first, as its dialog's message
// loop does.
class NestingEngine : public ScriptedEngine {
public:
    using ScriptedEngine::ScriptedEngine;
    std::function<void()> duringConfirmation;

protected:
    bool RunConfirmationDialog(const std::string& name) override {
        if (duringConfirmation)
            duringConfirmation();
        return ScriptedEngine::RunConfirmationDialog(name);
    }
};

const Moment kDue = Moment::FromCivil(2010, 12, 17, 22, 30, 0);

struct DailyCheckFixture : ::testing::Test, FakeServices {
    DailyCheckFixture() { engine.confirmWhenUnscripted = false; }

    CDailyCheck MakeCheck(const IDateTimeText& text) {
        return CDailyCheck(engine, {clock, text, settings, [this](const std::string& body) {
                                        warnings.push_back(body);
                                        if (duringWarning)
                                            duringWarning();
                                    }});
    }

    // The log's messages, without their date-time prefixes.
    std::vector<std::string> LogMessages() const {
        std::vector<std::string> out;
        const std::string log = TempFolder::Read(settings.GetLogFilePath());
        std::size_t at = 0;
        while (at < log.size()) {
            std::size_t end = log.find("\r\n", at);
            if (end == std::string::npos)
                end = log.size();
            const std::string line = log.substr(at, end - at);
            // The prefix is a date, a space, a time, a space and AM or PM.
            std::size_t cut = 0;
            for (int spaces = 0; spaces < 3 && cut != std::string::npos; ++spaces)
                cut = line.find(' ', cut == 0 ? 0 : cut + 1);
            out.push_back(cut == std::string::npos ? line : line.substr(cut + 1));
            at = end + 2;
        }
        return out;
    }

    NestingEngine engine{services};
    std::vector<std::string> warnings;
    std::function<void()> duringWarning;
};

}  // namespace

TEST_F(DailyCheckFixture, AnEntryFiresOnceForEachOccurrenceOfItsTime) {
    struct Case {
        const char* name;
        std::vector<long long> refreshes;  // seconds from 22:30:00
        std::size_t fired;
        bool minuteFormat = false;
    };
    const Case cases[] = {
        {"a refresh in its second", {-1, 0, 1}, 1},
        {"two refreshes in its second", {0, 0}, 1},
        {"a late tick over its second", {-1, 1}, 1},
        {"a late tick a minute after the last", {-59, 1}, 1},
        {"a gap longer than a minute", {-60, 1}, 0},
        {"two hours asleep", {-7200, 1}, 0},
        {"the first refresh after it", {1}, 0},
        {"the next day again", {0, 86400}, 2},
        {"a clock set back over it", {0, -10, 0}, 1},
        {"every second of its minute without seconds", {-1, 0, 1, 2, 30, 59, 60}, 1, true},
        {"a start in its minute without seconds", {30, 31}, 1, true},
    };
    const MinuteDateTimeText minutes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.DailyActionTable().Clear();
        settings.DailyActionTable().Set("10:30:00 PM", "Standby Computer\tnight");
        engine.events.clear();
        CDailyCheck check = MakeCheck(c.minuteFormat ? static_cast<const IDateTimeText&>(minutes) : dateTime);
        for (long long offset : c.refreshes) {
            clock.Set(kDue.AddSeconds(offset));
            check.CheckDailyActions();
        }
        EXPECT_EQ(engine.Confirmations(), c.fired);
    }
}

TEST_F(DailyCheckFixture, ANestedRefreshDuringTheActionDoesNotFireItAgain) {
    settings.DailyActionTable().Set("10:30:00 PM", "Standby Computer\t");
    CDailyCheck check = MakeCheck(dateTime);
    int nested = 0;
    engine.duringConfirmation = [&] {
        if (nested++ < 3)
            check.CheckDailyActions();
    };
    clock.Set(kDue);
    check.CheckDailyActions();
    EXPECT_EQ(engine.Confirmations(), 1u);
}

TEST_F(DailyCheckFixture, TheFirstDueEntryRunsByItsNameWhateverTheCase) {
    // Two texts of one time of day: only one fires.
    settings.DailyActionTable().Set("10:30:00 PM", "shutdown COMPUTER  \tlower case");
    settings.DailyActionTable().Set("22:30:00 PM", "Standby Computer\tsame time");
    CDailyCheck check = MakeCheck(dateTime);
    clock.Set(kDue);
    EXPECT_EQ(check.CheckDailyActions(), 1);
    EXPECT_EQ(check.CheckDailyActions(), 0);
    ASSERT_EQ(engine.Confirmations(), 1u);
    const std::string name = engine.events[0].substr(8);
    EXPECT_TRUE(name == "ShutDown Computer" || name == "Stand By Computer") << name;
}

TEST_F(DailyCheckFixture, EntriesThatRunNothingOnlyLog) {
    settings.DailyActionTable().Set("10:30:00 PM", "no tab at all");
    settings.DailyActionTable().Set("half past ten", "LogOff\tunreadable time");
    CDailyCheck check = MakeCheck(dateTime);
    clock.Set(kDue);
    EXPECT_EQ(check.CheckDailyActions(), 0);
    EXPECT_TRUE(engine.events.empty());
    const std::vector<std::string> log = LogMessages();
    EXPECT_NE(std::find(log.begin(), log.end(), "Looking to execute daily action \n"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "Could not Parse Time half past ten ActionAndComment LogOff\tunreadable time, Action LogOff\n"),
              log.end());
}

TEST_F(DailyCheckFixture, ResumeKeepsTheNextOccurrencesArmed) {
    settings.DailyActionTable().Set("6:00:00 AM", "Resume Computer\t");
    CDailyCheck check = MakeCheck(dateTime);
    clock.Set(Moment::FromCivil(2011, 3, 1, 10, 0, 0));
    check.CheckDailyActions();
    check.CheckDailyActions();
    // Today's and tomorrow's, once each, however often the check runs.
    EXPECT_EQ(check.ArmedWakeTimes(), (std::set<std::string>{"3/1/2011 6:00:00 AM", "3/2/2011 6:00:00 AM"}));
    // Each arming tests first with a timer that it cancels at once.
    EXPECT_EQ(wakeTimers.Live(),
              (std::vector<Moment>{Moment::FromCivil(2011, 3, 1, 6, 0, 0), Moment::FromCivil(2011, 3, 2, 6, 0, 0)}));

    clock.Set(Moment::FromCivil(2011, 3, 2, 0, 0, 5));
    check.CheckDailyActions();
    EXPECT_EQ(wakeTimers.Live(),
              (std::vector<Moment>{Moment::FromCivil(2011, 3, 1, 6, 0, 0), Moment::FromCivil(2011, 3, 2, 6, 0, 0),
                                   Moment::FromCivil(2011, 3, 3, 6, 0, 0)}));
    EXPECT_TRUE(check.ResumeArming());
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(engine.events.empty());
}

// A resume entry deleted or moved no longer wakes the computer, and a new one is armed at
// once, not at the next refresh. Two texts of one time of day share its timers.
TEST_F(DailyCheckFixture, TheWakeTimersFollowTheListAtOnce) {
    CStringTable& table = settings.DailyActionTable();
    table.Set("6:00:00 AM", "Resume Computer\t");
    table.Set("06:00:00 AM", "resume computer\tthe same time, written another way");
    table.Set("10:30:00 PM", "Standby Computer\t");
    CDailyCheck check = MakeCheck(dateTime);
    clock.Set(Moment::FromCivil(2011, 3, 1, 10, 0, 0));
    const auto at = [](int day, int hour) { return Moment::FromCivil(2011, 3, day, hour, 0, 0); };
    check.CheckDailyActions();
    ASSERT_EQ(wakeTimers.Live(), (std::vector<Moment>{at(1, 6), at(2, 6)}));

    table.Remove("6:00:00 AM");
    check.FollowDailyList();
    EXPECT_EQ(wakeTimers.Live(), (std::vector<Moment>{at(1, 6), at(2, 6)}));
    table.Remove("06:00:00 AM");
    table.Remove("10:30:00 PM");
    check.FollowDailyList();
    EXPECT_TRUE(wakeTimers.Live().empty());
    EXPECT_TRUE(check.ArmedWakeTimes().empty());

    table.Set("7:00:00 AM", "Resume Computer\t");
    check.FollowDailyList();
    EXPECT_EQ(wakeTimers.Live(), (std::vector<Moment>{at(1, 7), at(2, 7)}));
    // A table changed some other way is followed at the next refresh.
    table.Clear();
    check.CheckDailyActions();
    EXPECT_TRUE(wakeTimers.Live().empty());
    EXPECT_TRUE(warnings.empty());
}

// Arming stopped for a failure is tried again once the resume entries change, and only
// then: the box comes again for a new entry, not for every change of the list.
TEST_F(DailyCheckFixture, ArmingThatStoppedStartsAgainWhenTheResumeEntriesChange) {
    CStringTable& table = settings.DailyActionTable();
    table.Set("6:00:00 AM", "Resume Computer\t");
    wakeTimers.wakesFromSleep = false;
    CDailyCheck check = MakeCheck(dateTime);
    clock.Set(Moment::FromCivil(2011, 3, 1, 10, 0, 0));
    check.CheckDailyActions();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_FALSE(check.ResumeArming());

    table.Set("10:30:00 PM", "Standby Computer\t");
    check.FollowDailyList();
    check.CheckDailyActions();
    EXPECT_EQ(warnings.size(), 1u);

    table.Set("7:00:00 AM", "Resume Computer\t");
    check.FollowDailyList();
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_FALSE(check.ResumeArming());

    wakeTimers.wakesFromSleep = true;
    table.Remove("6:00:00 AM");
    check.FollowDailyList();
    EXPECT_TRUE(check.ResumeArming());
    EXPECT_EQ(wakeTimers.Live(),
              (std::vector<Moment>{Moment::FromCivil(2011, 3, 1, 7, 0, 0), Moment::FromCivil(2011, 3, 2, 7, 0, 0)}));
}

TEST_F(DailyCheckFixture, EachResumeFailureShowsOnce) {
    struct Case {
        const char* name;
        const char* timeText;
        bool supported;
        bool refuseTomorrow;
        const char* warning;
        bool armingStays;
        int attempts;
    };
    const Case cases[] = {
        {"no wake timer", "6:00:00 AM", false, false,
         "Will not be able to Resume Computer.\nPlease Delete the Daily Resume Action or Close the Application, Make "
         "sure power supply is connected properly and start the application again.",
         false, 1},
        {"an unreadable time", "six o'clock", true, false,
         "Unable to Parse Date / Time six o'clock\n. In case you have recently changed Date / Time Format, please "
         "delete Resume Computer Daily Action and add it again.",
         false, 0},
        {"one occurrence refused", "6:00:00 AM", true, true,
         "Will not be able to Resume Computer at 3/2/2011 6:00:00 AM", true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.DailyActionTable().Clear();
        settings.DailyActionTable().Set(c.timeText, "Resume Computer\t");
        wakeTimers = FakeWakeTimers();
        wakeTimers.wakesFromSleep = c.supported;
        if (c.refuseTomorrow)
            wakeTimers.refused = {Moment::FromCivil(2011, 3, 2, 6, 0, 0)};
        warnings.clear();
        CDailyCheck check = MakeCheck(dateTime);
        // The box's message loop keeps refreshing while it is open.
        int nested = 0;
        duringWarning = [&] {
            if (nested++ < 3)
                check.CheckDailyActions();
        };
        clock.Set(Moment::FromCivil(2011, 3, 1, 10, 0, 0));
        for (int refresh = 0; refresh < 3; ++refresh) {
            check.CheckDailyActions();
            clock.Advance(1);
        }
        EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
        EXPECT_EQ(check.ResumeArming(), c.armingStays);
        const std::set<std::string> today{"3/1/2011 6:00:00 AM"};
        EXPECT_EQ(check.ArmedWakeTimes(), c.refuseTomorrow ? today : std::set<std::string>{});
        // A failed test is not repeated; while arming goes on, every refresh tests, and a
        // refused occurrence is tried again quietly (3 tests, today's once, tomorrow's 3
        // times).
        EXPECT_EQ(wakeTimers.attempts, c.attempts);
    }
    duringWarning = nullptr;
}

// A program that sleeps until its next planned check: a check that comes a little after
// its plan still answers for the seconds since the last one; one that comes more than a
// minute after it follows a sleep, and a missed time is not run late.
TEST_F(DailyCheckFixture, ACheckIsLateAgainstItsPlan) {
    struct Case {
        const char* name;
        std::optional<long long> plannedAt;  // seconds from 22:30:00, after the check at -60
        long long landsAt;
        std::size_t fired;
    };
    const Case cases[] = {
        {"planned for its second, five seconds late", 0, 5, 1},
        {"planned for its second, after a sleep of a minute", 0, 61, 0},
        {"no plan, the same gap", std::nullopt, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.DailyActionTable().Clear();
        settings.DailyActionTable().Set("10:30:00 PM", "Standby Computer\tnight");
        engine.events.clear();
        CDailyCheck check = MakeCheck(dateTime);
        clock.Set(kDue.AddSeconds(-60));
        check.CheckDailyActions();
        if (c.plannedAt)
            check.PlanNextCheck(kDue.AddSeconds(*c.plannedAt).WholeSeconds());
        clock.Set(kDue.AddSeconds(c.landsAt));
        check.CheckDailyActions();
        EXPECT_EQ(engine.Confirmations(), c.fired);
    }
}

TEST_F(DailyCheckFixture, TheNextDueSecondIsTheNextOccurrenceOfAnEntrysTime) {
    settings.DailyActionTable().Set("10:30:00 PM", "Standby Computer\tnight");
    settings.DailyActionTable().Set("6:00:00 AM", "Resume Computer\t");
    CDailyCheck check = MakeCheck(dateTime);
    const std::int64_t due = kDue.WholeSeconds();
    EXPECT_EQ(check.NextDueSecond(due - 60), due);
    EXPECT_EQ(check.NextDueSecond(due), due + 86400);
    EXPECT_EQ(check.NextDueSecond(due + 1), due + 86400);

    settings.DailyActionTable().Clear();
    EXPECT_EQ(check.NextDueSecond(due), std::nullopt);
}

// On Linux the resume warning names what waking the computer needs there (the real-time
// clock's alarm or CAP_WAKE_ALARM), not the power supply.
TEST(DailyCheckTexts, TheLinuxResumeWarningNamesTheRealCause) {
    FakeServices fakes;
    EngineServices services = fakes.services;
    services.texts = &CPlatformTexts::Linux();
    ScriptedEngine engine(services);
    std::vector<std::string> warnings;
    CDailyCheck check(engine, {fakes.clock, fakes.dateTime, fakes.settings,
                               [&warnings](const std::string& body) { warnings.push_back(body); }});
    fakes.settings.DailyActionTable().Set("6:00:00 AM", "Resume Computer\t");
    fakes.wakeTimers.wakesFromSleep = false;
    check.CheckDailyActions();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("Will not be able to Resume Computer: waking the computer needs write access to "
                                "/sys/class/rtc/rtc0/wakealarm or the CAP_WAKE_ALARM capability",
                                0),
              0u)
        << warnings[0];
    EXPECT_EQ(warnings[0].find("power supply"), std::string::npos);
}
