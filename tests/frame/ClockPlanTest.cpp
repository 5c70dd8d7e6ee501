#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "fakes/Fakes.h"
#include "frame/ClockPlan.h"

using namespace quillmere;
using namespace quillmere::test;

namespace {

// A plan whose planner sleeps `ahead` seconds while nobody watches, over a clock 300 ms
// into a second.
struct ClockPlanTest : ::testing::Test {
    ClockPlanTest() {
        clock.AdvanceMs(300);
        plan.SetWakePlanner([this](std::int64_t now, bool watched) {
            asked.emplace_back(now, watched);
            return watched ? now + 1 : now + ahead;
        });
    }
    // From 300 ms into this second to just after the start of `seconds` seconds on.
    static std::int64_t DelayTo(std::int64_t seconds) { return seconds * 1000 - 300 + CSecondTicker::kOffsetMs; }

    FakeClock clock;
    CClockPlan plan{clock};
    std::vector<std::pair<std::int64_t, bool>> asked;
    std::int64_t ahead = 40;
};

}  // namespace

TEST_F(ClockPlanTest, TheFirstTickComesAtTheNextSecondAndThenThePlannerDecides) {
    const CClockPlan::Arming first = plan.First();
    EXPECT_EQ(first.nowMs, clock.NowMilliseconds());
    EXPECT_EQ(first.delayMs, DelayTo(1));
    EXPECT_TRUE(asked.empty());

    const std::int64_t now = clock.Now().WholeSeconds();
    EXPECT_EQ(plan.Next(true).delayMs, DelayTo(1));
    EXPECT_EQ(plan.Next(false).delayMs, DelayTo(40));
    const std::vector<std::pair<std::int64_t, bool>> expected = {{now, true}, {now, false}};
    EXPECT_EQ(asked, expected);
    // A planned second that has passed, or is this one, still ticks at the next second.
    for (const std::int64_t back : {0, -5}) {
        ahead = back;
        EXPECT_EQ(plan.Next(false).delayMs, DelayTo(1)) << back;
    }
    // Without a planner the clock ticks every second.
    CClockPlan plain(clock);
    EXPECT_EQ(plain.Next(false).delayMs, DelayTo(1));
}

TEST_F(ClockPlanTest, ATickRunsOncePerSecondAndKeepsTheClockGoingEverySecondMeanwhile) {
    const auto tick = plan.TakeTick();
    ASSERT_TRUE(tick);
    EXPECT_EQ(tick->nowMs, clock.NowMilliseconds());
    EXPECT_EQ(tick->delayMs, DelayTo(1));
    // A timer that fires early lands in the second that ticked: only a new plan.
    clock.AdvanceMs(650);
    EXPECT_FALSE(plan.TakeTick());
    clock.AdvanceMs(51);
    EXPECT_TRUE(plan.TakeTick());
    // One that lands seconds late runs once, for the second it lands in.
    clock.Advance(3);
    EXPECT_TRUE(plan.TakeTick());
    EXPECT_FALSE(plan.TakeTick());
    EXPECT_TRUE(asked.empty());
}

TEST_F(ClockPlanTest, OnlyAChangeOfWhetherSomeoneWatchesCounts) {
    // The window starts unwatched: shown, shown again, minimized, hidden, restored.
    const std::pair<bool, bool> steps[] = {{true, true}, {true, false}, {false, true}, {false, false}, {true, true}};
    for (const auto& [watched, changed] : steps)
        EXPECT_EQ(plan.WatchedChanged(watched), changed);
}
