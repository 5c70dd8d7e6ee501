#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fakes/Fakes.h"
#include "schedule/IScheduleActionDialog.h"
#include "schedule/ScheduleActionController.h"
#include "schedule/ScheduleChoice.h"
#include "settings/AppSettings.h"
#include "settings/SettingsKeys.h"
#include "shared/ScheduleCases.h"

using namespace quillmere;
using namespace quillmere::test;
using schedule_cases::kNow;
using DelayBox = IScheduleActionDialog::DelayBox;

namespace {

// The dialog's controls as plain values; what it was told and where the focus went.
struct FakeDialog : IScheduleActionDialog {
    TimingKind CheckedKind() const override { return kind; }
    std::string DelayText(DelayBox box) const override { return box == DelayBox::Hours ? hours : minutes; }
    void ReadChoice(ScheduleChoice& choice) const override {
        ++reads;
        choice.listPosition = line;
        choice.code = code;
        choice.atDate = at;
        choice.atTime = at;
    }
    void ShowRefusal(const std::string& text) override { refusals.push_back(text); }
    void FocusDelay(DelayBox box) override { focus = box == DelayBox::Hours ? "hours" : "minutes"; }
    void FocusActionList() override { focus = "list"; }

    TimingKind kind = TimingKind::After;
    std::string hours = "0";
    std::string minutes = "5";
    int line = schedule_cases::kChosenLine;
    ActionCode code = schedule_cases::kChosenCode;
    Moment at = kNow.AddSeconds(3600);

    mutable int reads = 0;
    std::vector<std::string> refusals;
    std::string focus;
};

struct ActionControllerTest : ::testing::Test {
    ActionControllerTest() { settings.SetStore(&store); }

    FakeClock clock{kNow};
    MemorySettingsStore store;
    CAppSettings settings;
    FakeDialog dialog;
    CScheduleActionController controller{dialog, settings, clock};
};

}  // namespace

// OK's checks in their order: the delay boxes (After only), then the choice; a refusal
// is told, the focus goes where the user corrects it, and the dialog stays open.
TEST_F(ActionControllerTest, OkRefusesWithTheFirstProblemAndPutsTheFocusThere) {
    struct Case {
        const char* name;
        TimingKind kind;
        const char* hours;
        const char* minutes;
        int line;
        std::string refusal;  // empty: accepted
        const char* focus;
    };
    const Case cases[] = {
        {"hours not a number", TimingKind::After, "x", "y", 0, "Enter an integer.", "hours"},
        {"hours out of range", TimingKind::After, "24", "y", 0, "Enter an integer between 0 and 23.", "hours"},
        {"minutes out of range", TimingKind::After, "1", "60", 0, "Enter an integer between 0 and 59.", "minutes"},
        {"no action", TimingKind::After, "1", "0", -1, ChoiceMessage(ChoiceProblem::NoAction), "list"},
        {"no timing", TimingKind::None, "x", "x", 0, ChoiceMessage(ChoiceProblem::NoTiming), ""},
        // The delay boxes are disabled under At: what they hold does not count.
        {"At with bad delay boxes", TimingKind::At, "x", "x", 0, "", ""},
        {"After", TimingKind::After, " 2 ", "+5", 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog = FakeDialog();
        dialog.kind = c.kind;
        dialog.hours = c.hours;
        dialog.minutes = c.minutes;
        dialog.line = c.line;
        EXPECT_EQ(controller.Confirm(), c.refusal.empty());
        EXPECT_EQ(dialog.refusals, c.refusal.empty() ? std::vector<std::string>{} : std::vector{c.refusal});
        EXPECT_EQ(dialog.focus, c.focus);
    }
    EXPECT_EQ(controller.Entries().kind, TimingKind::After);
    EXPECT_EQ(controller.Entries().code, schedule_cases::kChosenCode);
    EXPECT_EQ(controller.Entries().delay, (SpanParts{0, 2, 5, 0}));
    EXPECT_EQ(settings.GetSelectedActionType(), static_cast<int>(TimingKind::After));
}

// An edit opens on the entry as of now and gives back the entry that replaces it: an
// After delay left as shown keeps the entry's own time; one changed counts from OK, with
// the seconds the dialog did not show carried along.
TEST_F(ActionControllerTest, AnEditGivesBackTheReplacement) {
    ScheduledAction entry;
    entry.code = schedule_cases::kChosenCode;
    entry.enabled = true;
    entry.executeAt = kNow.AddSeconds(2 * 3600 + 3 * 60 + 4);
    EXPECT_FALSE(controller.IsEditing());
    const EditOpening& opening = controller.EditEntry(entry);
    EXPECT_TRUE(controller.IsEditing());
    EXPECT_EQ(opening.kind, TimingKind::After);
    EXPECT_EQ((std::vector<int>{opening.hours, opening.minutes, opening.carriedSeconds}), (std::vector<int>{2, 3, 4}));

    clock.Advance(600);
    dialog.hours = "2";
    dialog.minutes = "3";
    ASSERT_TRUE(controller.Confirm());
    EXPECT_TRUE(controller.KeepsEntryTime());
    ASSERT_TRUE(controller.Replacement().at);
    EXPECT_EQ(controller.Replacement().at->WholeSeconds(), entry.executeAt->WholeSeconds());
    EXPECT_EQ(controller.EditedRecord().executeAt->WholeSeconds(), entry.executeAt->WholeSeconds());

    dialog.hours = "1";
    ASSERT_TRUE(controller.Confirm());
    EXPECT_FALSE(controller.KeepsEntryTime());
    EXPECT_FALSE(controller.Replacement().at);
    EXPECT_EQ(std::vector<int>(
                  {controller.Replacement().hours, controller.Replacement().minutes, controller.Replacement().seconds}),
              (std::vector<int>{1, 3, 4}));
}

// Adding carries no seconds: the delay is the boxes' own.
TEST_F(ActionControllerTest, AddingCarriesNoSeconds) {
    dialog.hours = "0";
    dialog.minutes = "1";
    ASSERT_TRUE(controller.Confirm());
    EXPECT_EQ(controller.Entries().delay, (SpanParts{0, 0, 1, 0}));
}
