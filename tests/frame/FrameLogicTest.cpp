#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "commands/CommandIds.h"
#include "frame/CommandTable.h"
#include "frame/TrayFallback.h"
#include "shared/CommandVocabulary.h"

using namespace quillmere;
using namespace quillmere::test;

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
