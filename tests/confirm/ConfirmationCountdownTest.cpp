#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "confirm/ConfirmationCountdown.h"

using quillmere::CConfirmationCountdown;

namespace {

std::string Text(int seconds) {
    return "Action Stand By Computer will be performed in " + std::to_string(seconds) + " Seconds.";
}

}  // namespace

// Tick k of N fills the bar to k and names N - k + 1 seconds; tick N + 1 ends it.
TEST(ConfirmationCountdown, EachTickInTurn) {
    for (int n : {0, 1, 2, 15}) {
        SCOPED_TRACE(n);
        CConfirmationCountdown countdown("Stand By Computer", n);
        EXPECT_EQ(countdown.Duration(), n);
        EXPECT_EQ(countdown.StatusText(), "");
        EXPECT_EQ(countdown.Progress(), 0);
        countdown.AdvanceTo(0);
        EXPECT_EQ(countdown.StatusText(), "");
        for (int k = 1; k <= n; ++k) {
            countdown.AdvanceTo(k);
            EXPECT_EQ(countdown.Progress(), k);
            EXPECT_EQ(countdown.StatusText(), Text(n - k + 1));
            EXPECT_FALSE(countdown.Finished());
        }
        countdown.AdvanceTo(n + 1);
        EXPECT_TRUE(countdown.Finished());
        // The last state stays on show: count 1 with a full bar (or nothing for 0).
        EXPECT_EQ(countdown.Progress(), n);
        EXPECT_EQ(countdown.StatusText(), n == 0 ? "" : Text(1));
    }
}

TEST(ConfirmationCountdown, JumpsToTheElapsedTimeAndNeverRunsATickTwice) {
    CConfirmationCountdown countdown("Stand By Computer", 10);
    countdown.AdvanceTo(4);
    EXPECT_EQ(countdown.Progress(), 4);
    EXPECT_EQ(countdown.StatusText(), Text(7));
    countdown.AdvanceTo(4);
    countdown.AdvanceTo(2);
    countdown.AdvanceTo(-1);
    EXPECT_EQ(countdown.Progress(), 4);
    EXPECT_EQ(countdown.RemainingSeconds(), 6);

    countdown.AdvanceTo(9);
    EXPECT_EQ(countdown.StatusText(), Text(2));
    EXPECT_FALSE(countdown.Finished());
    // A loop blocked far past the end finishes at once, without looping over the gap.
    countdown.AdvanceTo(LLONG_MAX);
    EXPECT_TRUE(countdown.Finished());
    EXPECT_EQ(countdown.Progress(), 10);
    EXPECT_EQ(countdown.StatusText(), Text(1));
}

// A hand-edited length outside 0..3600 is no length: the default, not the nearest end
// (-1 clamped to 0 would perform the action one second after opening).
TEST(ConfirmationCountdown, HandEditedDurationsOutOfRangeReadAsTheDefault) {
    const struct {
        int stored;
        int used;
    } cases[] = {{INT_MIN, 15}, {-5, 15}, {-1, 15}, {0, 0}, {1, 1}, {30, 30}, {3600, 3600}, {3601, 15}, {INT_MAX, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(CConfirmationCountdown::DurationFromSetting(c.stored), c.used);
        CConfirmationCountdown countdown("Stand By Computer", c.stored);
        EXPECT_EQ(countdown.Duration(), c.used);
        countdown.AdvanceTo(c.used);
        EXPECT_FALSE(countdown.Finished());
        countdown.AdvanceTo(c.used + 1);
        EXPECT_TRUE(countdown.Finished());
    }
}

// What both dialogs store while the box is typed in (a length, or nothing yet), and
// whether Do It Now takes the box as it stands.
TEST(ConfirmationCountdown, SecondsBoxTextToStoreAndToDoItNow) {
    constexpr bool kRefused = true;
    const struct {
        const char* text;
        std::optional<int> stored;
        bool refused;
    } cases[] = {{"0", 0, false},
                 {"30", 30, false},
                 {"0030", 30, false},
                 {"3600", 3600, false},
                 {"3601", std::nullopt, false},
                 {"9999", std::nullopt, false},
                 {"", std::nullopt, kRefused},
                 {"-1", std::nullopt, false},
                 {"1,000", std::nullopt, kRefused},
                 {" 5", std::nullopt, false},
                 {"5x", std::nullopt, kRefused},
                 {"99999999999999999999", std::nullopt, kRefused}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CConfirmationCountdown::SecondsNextTimeFromText(c.text), c.stored);
        EXPECT_EQ(CConfirmationCountdown::DoItNowRefusal(c.text), c.refused ? "Enter an integer." : "");
    }
}

TEST(ConfirmationCountdown, TimerIsReArmedToTheNextTickBoundary) {
    EXPECT_EQ(CConfirmationCountdown::DelayToNextTick(0, 1000), 1000);
    EXPECT_EQ(CConfirmationCountdown::DelayToNextTick(980, 1000), 20);
    // Early by a little, or exactly on the boundary: the next boundary, never 0.
    EXPECT_EQ(CConfirmationCountdown::DelayToNextTick(999, 1000), 1);
    EXPECT_EQ(CConfirmationCountdown::DelayToNextTick(1000, 1000), 1000);
    // Late by most of a tick: no drift, the boundary after it.
    EXPECT_EQ(CConfirmationCountdown::DelayToNextTick(2900, 1000), 100);
    EXPECT_EQ(CConfirmationCountdown::DelayToNextTick(-5, 50), 50);
    EXPECT_EQ(CConfirmationCountdown::DelayToNextTick(7, 0), 1);
}

TEST(ConfirmationCountdown, CaptionAndBarTop) {
    EXPECT_EQ(CConfirmationCountdown::Caption(), "Quillmere - Action Confirmation");
    EXPECT_EQ(CConfirmationCountdown("Stand By Computer", 0).BarMaximum(), 1);
    EXPECT_EQ(CConfirmationCountdown("Stand By Computer", 20).BarMaximum(), 20);
}
