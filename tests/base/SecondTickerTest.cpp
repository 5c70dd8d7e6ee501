#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>

#include "base/SecondTicker.h"

using namespace quillmere;

TEST(SecondTicker, TicksJustAfterEachSecondAndOncePerSecond) {
    const std::int64_t base = 1766052000000;  // a whole second
    EXPECT_EQ(CSecondTicker::DelayToNextTick(base), 1000 + CSecondTicker::kOffsetMs);
    EXPECT_EQ(CSecondTicker::DelayToNextTick(base + 998), 2 + CSecondTicker::kOffsetMs);
    EXPECT_EQ(CSecondTicker::DelayToNextTick(base + 1), 999 + CSecondTicker::kOffsetMs);
    EXPECT_EQ(CSecondTicker::DelayToNextTick(-1), 1 + CSecondTicker::kOffsetMs);

    CSecondTicker ticker;
    EXPECT_TRUE(ticker.TakeTick(base + 2));
    EXPECT_FALSE(ticker.TakeTick(base + 999));  // early re-fire within the same second
    EXPECT_TRUE(ticker.TakeTick(base + 1002));
    // A tick that lands three seconds late runs once, for the second it lands in.
    EXPECT_TRUE(ticker.TakeTick(base + 4500));
    EXPECT_FALSE(ticker.TakeTick(base + 4501));
    EXPECT_TRUE(ticker.TakeTick(base + 5002));
}

TEST(SecondTicker, DrivenByItsOwnDelaysItSeesEverySecondOnce) {
    // A timer that fires up to 3 ms early or 40 ms late, re-armed with the delay it asks for.
    CSecondTicker ticker;
    std::int64_t now = 1766052000123;
    std::set<std::int64_t> seen;
    int refreshes = 0;
    const int jitter[] = {-3, 0, 40, 1, -1, 12, 0, -2};
    for (int i = 0; i < 200; ++i) {
        if (ticker.TakeTick(now)) {
            ++refreshes;
            EXPECT_TRUE(seen.insert(now / 1000).second);
        }
        now += CSecondTicker::DelayToNextTick(now) + jitter[i % 8];
    }
    const std::int64_t first = *seen.begin();
    const std::int64_t last = *seen.rbegin();
    EXPECT_EQ(static_cast<std::int64_t>(seen.size()), last - first + 1);  // no second skipped
    EXPECT_GT(refreshes, 150);
}

TEST(SecondTicker, NobodyWatchingItWakesWhenSomethingIsDueOrAtTheNextMinute) {
    struct Case {
        std::int64_t now;
        std::optional<std::int64_t> due;
        std::int64_t wake;
    };
    const Case cases[] = {
        {7210, std::nullopt, 7260}, {7210, 7215, 7215},         {7210, 7300, 7260},         {7210, 7200, 7211},
        {7210, 7210, 7211},         {7259, std::nullopt, 7260}, {7260, std::nullopt, 7320},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSecondTicker::NextWakeSecond(c.now, c.due), c.wake) << c.now;

    // 300 ms into second 7210: the next second's tick, or one 29 seconds after it.
    const std::int64_t ms = 1766052000300;
    EXPECT_EQ(CSecondTicker::DelayToSecond(ms, 7210, 7211), 700 + CSecondTicker::kOffsetMs);
    EXPECT_EQ(CSecondTicker::DelayToSecond(ms, 7210, 7240), 29700 + CSecondTicker::kOffsetMs);
    EXPECT_EQ(CSecondTicker::DelayToSecond(ms, 7210, 7210), 700 + CSecondTicker::kOffsetMs);
}
