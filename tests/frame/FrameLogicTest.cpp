#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/SecondTicker.h"
#include "commands/CommandIds.h"
#include "commands/CommandRouter.h"
#include "frame/CommandTable.h"
#include "frame/TrayFallback.h"
#include "hotkeys/HotKeyRoutes.h"
#include "shared/CommandVocabulary.h"

using namespace quillmere;
using namespace quillmere::test;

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

TEST(HotKeyRoutes, EachIdRunsItsAction) {
    const std::pair<int, ActionCode> routes[] = {{1007, 9}, {1008, 10}, {1009, 11}, {1010, 12}, {1013, 8}, {1015, 1},
                                                 {1017, 3}, {1019, 2},  {1021, 5},  {1023, 7},  {1027, 6}, {1030, 4}};
    for (const auto& [id, code] : routes)
        EXPECT_EQ(HotKeyActionCode(id), code) << id;
    for (int id : {0, 1011, 1016, 2000, -1})
        EXPECT_EQ(HotKeyActionCode(id), action::None) << id;
}

TEST(CommandTable, EveryCommandOnceWithItsTexts) {
    std::set<int> ids;
    for (const CommandInfo& info : CCommandTable::MainMenu()) {
        if (info.id != 0) {
            EXPECT_TRUE(ids.insert(info.id).second) << info.id;
        }
    }
    EXPECT_EQ(std::string(CCommandTable::Find(cmd::kNewScheduledAction)->text), "Create New Scheduled Action\tCtrl+N");
    EXPECT_EQ(std::string(CCommandTable::Find(cmd::kNewScheduledAction)->key), "Ctrl+N");
    EXPECT_EQ(CCommandTable::Tooltip(cmd::kDailyActions), "Create Action to be executed Daily");
    EXPECT_EQ(CCommandTable::Tooltip(cmd::kStandBy), "Stand By Computer Now");
    EXPECT_EQ(std::string(CCommandTable::Find(cmd::kRefresh)->key), "");  // F5 shown, not bound
    EXPECT_EQ(std::string(CCommandTable::Find(cmd::kCloseIEWindows)->key), "Ctrl+W");
    EXPECT_EQ(CCommandTable::Find(cmd::kTrayShow), nullptr);  // tray menu, not main menu
    for (int id : CCommandTable::ToolbarButtons()) {
        if (id != 0) {
            EXPECT_NE(CCommandTable::Find(id), nullptr) << id;
        }
    }
}

TEST(CommandRouter, RoutesByIdAndDisablesWhatHasNoHandler) {
    CCommandRouter router;
    int runs = 0;
    bool allowed = true;
    router.SetCommandHandler(
        cmd::kRefresh, [&] { ++runs; },
        [&](CommandState& s) {
            s.enabled = allowed;
            s.checked = true;
        });

    EXPECT_TRUE(router.Run(cmd::kRefresh));
    EXPECT_TRUE(router.State(cmd::kRefresh).checked);
    allowed = false;
    EXPECT_FALSE(router.Run(cmd::kRefresh));  // a disabled command runs nothing
    EXPECT_EQ(runs, 1);

    EXPECT_FALSE(router.State(cmd::kAbout).enabled);
    EXPECT_FALSE(router.Run(cmd::kAbout));

    // A handler may take its own route away while it runs.
    router.SetCommandHandler(cmd::kAbout, [&] {
        router.RemoveCommandHandler(cmd::kAbout);
        ++runs;
    });
    EXPECT_TRUE(router.Run(cmd::kAbout));
    EXPECT_FALSE(router.HasHandler(cmd::kAbout));
    EXPECT_EQ(runs, 2);
}

TEST(CommandTable, MatchesTheVocabularyRowByRow) {
    const std::vector<CommandInfo>& table = CCommandTable::MainMenu();
    ASSERT_EQ(table.size(), std::size(kVocabulary));
    for (std::size_t i = 0; i < table.size(); ++i) {
        const CommandInfo& got = table[i];
        const VocabularyEntry& want = kVocabulary[i];
        EXPECT_EQ(got.id, want.id) << "row " << i;
        EXPECT_STREQ(got.menu, want.menu) << want.id;
        if (want.id == 0)
            continue;
        EXPECT_STREQ(got.text, want.text) << want.id;
        EXPECT_STREQ(got.key, want.key) << want.id;
        EXPECT_STREQ(got.prompt, want.prompt) << want.id;
        EXPECT_EQ(CCommandTable::Tooltip(want.id), *want.tooltip ? want.tooltip : want.prompt) << want.id;
    }
    ASSERT_EQ(CCommandTable::Popups().size(), std::size(kVocabularyPopups));
    for (std::size_t i = 0; i < std::size(kVocabularyPopups); ++i)
        EXPECT_STREQ(CCommandTable::Popups()[i], kVocabularyPopups[i]);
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

// Each case a run of events, each with the move it must give.
TEST(TrayFallback, TheWindowGoesIntoATrayOrStaysWithinReach) {
    using Move = CTrayFallback::Move;
    enum Event { Leave, TrayNow, Restored };
    struct Step {
        Event event;
        bool tray;
        bool hidden;
        Move move;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"a tray takes the closed window", {{Leave, true, false, Move::Hide}}},
        {"none: minimized, then into the tray that comes",
         {{Leave, false, false, Move::Minimize}, {TrayNow, true, false, Move::Hide}}},
        {"brought back meanwhile, it stays",
         {{Leave, false, false, Move::Minimize},
          {Restored, false, false, Move::Stay},
          {TrayNow, true, false, Move::Stay}}},
        {"hidden in a tray that goes: minimized, and into the next",
         {{Leave, true, false, Move::Hide},
          {TrayNow, false, true, Move::Minimize},
          {TrayNow, true, false, Move::Hide}}},
        {"a tray that goes while the window is shown moves nothing",
         {{TrayNow, true, false, Move::Stay},
          {TrayNow, false, false, Move::Stay},
          {Leave, false, false, Move::Minimize}}},
        {"announcements that change nothing move nothing",
         {{Leave, false, false, Move::Minimize},
          {TrayNow, false, false, Move::Stay},
          {TrayNow, true, false, Move::Hide},
          {TrayNow, true, true, Move::Stay},
          {TrayNow, true, true, Move::Stay}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTrayFallback fallback;
        int n = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(++n);
            Move move = Move::Stay;
            if (step.event == Leave)
                move = fallback.Leave(step.tray);
            else if (step.event == TrayNow)
                move = fallback.TrayChanged(step.tray, step.hidden);
            else
                fallback.Restored();
            EXPECT_EQ(move, step.move);
        }
    }
}
