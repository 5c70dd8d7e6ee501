/*
 * Runs the Windows add/edit dialog in its own modal loop and checks what it shows, what it stores
 * and what it gives back. A dialog is built from the fixture's faked services, given an entry with
 * EditEntry when it is to edit, and then Run with a script; the script works the controls through
 * synchronous messages while DoModal is still waiting. Afterwards the test reads the result code,
 * Entries or Replacement. The settings, the clock and the record of boxes belong to the fixture,
 * so dialogs opened one after another in a test see what the earlier ones stored.
 */
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fakes/Fakes.h"
#include "schedule/PlainScheduleRows.h"
#include "schedule/ScheduleChoice.h"
#include "schedule/ScheduleList.h"
#include "schedule/ScheduleNames.h"
#include "schedule/win32/DlgScheduleAction.h"
#include "schedule/win32/ScheduleResources.h"
#include "settings/AppSettings.h"
#include "settings/SettingsKeys.h"
#include "shared/ScheduleCases.h"
#include "shared/win32/Win32Script.h"

using namespace quillmere;
using namespace quillmere::test;
using schedule_cases::kNow;

namespace {

constexpr UINT kRunScript = WM_APP + 7;

// Runs its script inside its own modal loop, once it is on the screen, and closes with
// Cancel unless the script's OK went through.
class DrivenDialog : public win32::CDlgScheduleAction {
public:
    using CDlgScheduleAction::CDlgScheduleAction;

    // Stores the script before DoModal, because the dialog's start posts the message that runs it
    // and DoModal returns only when the dialog has ended. The return value is the end code: IDOK
    // when the script's OK was accepted, IDCANCEL otherwise.
    INT_PTR Run(std::function<void(DrivenDialog&)> run) {
        script = std::move(run);
        return DoModal(nullptr);
    }

    // BM_CLICK goes through SendMessage, so the dialog has handled the click by the time this
    // returns and the script can check the outcome on its next line.
    void Click(int id) { SendMessageA(Item(id), BM_CLICK, 0, 0); }
    void Type(int id, const char* text) { SendMessageA(Item(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }
    // LB_SETCURSEL selects without sending the parent a selection notice, so the dialog has to
    // read the choice from the list when it needs it. Lines count from 0.
    void Choose(int line) { SendMessageA(Item(IDC_ACTION_LIST), LB_SETCURSEL, static_cast<WPARAM>(line), 0); }
    int Chosen() const { return static_cast<int>(SendMessageA(Item(IDC_ACTION_LIST), LB_GETCURSEL, 0, 0)); }
    bool IsChecked(int id) const { return SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    void SetMoment(int id, const Moment& m) { SetPickerTime(id, m); }
    CivilTime MomentOf(int id) const { return PickerTime(id).ToCivil(); }
    void Ok() { Click(IDOK); }

    std::function<void(DrivenDialog&)> script;
    // What a browse gives back; empty stands for a browse that was cancelled. A script may change
    // it between two clicks.
    std::optional<std::string> browseAnswer;

protected:
    // The base class fills the controls first. The message is posted and not sent, so it waits in
    // the queue until the modal loop runs, and the script then finds a finished dialog.
    bool OnInitDialog() override {
        const bool focus = CDlgScheduleAction::OnInitDialog();
        PostMessageA(Handle(), kRunScript, 0, 0);
        return focus;
    }
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override {
        if (message != kRunScript)
            return CDlgScheduleAction::OnMessage(message, wParam, lParam, result);
        if (script)
            script(*this);
        // Closes the dialog when the script did not get an OK through; without this DoModal would
        // wait for a user. A failed ASSERT inside a script leaves just the script's lambda, so
        // control still comes here and the test ends.
        if (!Accepted())
            End(IDCANCEL);
        return true;
    }
    // Answers in place of the base class, so that no user is needed: notes the folder asked for
    // and returns the prepared answer at once.
    std::optional<std::string> ChooseSoundFile(const std::string& folder) override {
        browsedIn.push_back(folder);
        return browseAnswer;
    }

public:
    // The folder each browse opened in.
    std::vector<std::string> browsedIn;
};

// The three groups hold the controls that follow the chosen kind of timing, labels and spin
// buttons included, so that a comparison of sets also finds a label left enabled.
const std::vector<int> kAfterControls = {IDC_HOURS_LABEL,   IDC_HOURS,   IDC_HOURS_SPIN,
                                         IDC_MINUTES_LABEL, IDC_MINUTES, IDC_MINUTES_SPIN};
const std::vector<int> kAtControls = {IDC_DATE_LABEL, IDC_AT_DATE, IDC_AT_TIME};
const std::vector<int> kRangeControls = {IDC_FROM_LABEL,     IDC_RANGE_FROM,     IDC_TO_LABEL,      IDC_RANGE_TO,
                                         IDC_RANGE_AT_LABEL, IDC_RANGE_TIME,     IDC_SKIP_SUNDAY,   IDC_SKIP_MONDAY,
                                         IDC_SKIP_TUESDAY,   IDC_SKIP_WEDNESDAY, IDC_SKIP_THURSDAY, IDC_SKIP_FRIDAY,
                                         IDC_SKIP_SATURDAY};
// Sunday first.
const int kSkipBoxes[7] = {IDC_SKIP_SUNDAY,   IDC_SKIP_MONDAY, IDC_SKIP_TUESDAY, IDC_SKIP_WEDNESDAY,
                           IDC_SKIP_THURSDAY, IDC_SKIP_FRIDAY, IDC_SKIP_SATURDAY};

// Collects the timing controls that are enabled now. A missing control would look like a disabled
// one, since IsWindowEnabled gives false for a null handle, so its presence is checked first.
std::set<int> EnabledTimingControls(const DrivenDialog& dialog) {
    std::set<int> enabled;
    for (const auto* group : {&kAfterControls, &kAtControls, &kRangeControls}) {
        for (int id : *group) {
            EXPECT_NE(dialog.Item(id), nullptr) << id;
            if (IsWindowEnabled(dialog.Item(id)))
                enabled.insert(id);
        }
    }
    return enabled;
}

int KindButton(TimingKind kind) {
    return kind == TimingKind::After ? IDC_AFTER : kind == TimingKind::At ? IDC_AT : IDC_RANGE;
}

struct DialogTest : ::testing::Test {
    // Settings go to memory, and that store lives as long as the fixture: a second dialog in the
    // same test opens with what the first one stored.
    DialogTest() { settings.SetStore(&store); }

    win32::CDlgScheduleAction::Services Services() { return {settings, clock, dateTime, sound, names}; }
    std::optional<int> StoredInt(const char* entry) const {
        auto it = store.ints.find({keys::kSettings, entry});
        return it == store.ints.end() ? std::nullopt : std::optional<int>(it->second);
    }

    FakeClock clock{kNow};
    FakeDateTimeText dateTime;
    MemorySettingsStore store;
    CAppSettings settings;
    FakeSound sound;
    CStringTable names = MakeScheduleNameTable();
    ScriptedBoxes boxes;
};

}  // namespace

TEST_F(DialogTest, ListsTheActionsInTheNameTablesOrderUnderTheAddCaption) {
    DrivenDialog dialog(Services());
    dialog.Run([&](DrivenDialog& d) {
        EXPECT_EQ(WindowText(d.Handle()), "Quillmere - Add Action");
        const HWND list = d.Item(IDC_ACTION_LIST);
        ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 15);
        for (int i = 0; i < 15; ++i) {
            SCOPED_TRACE(i);
            const ActionCode code = schedule_cases::kListedCodes[i];
            EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0), code);
            EXPECT_EQ(ListBoxLine(list, i), std::to_string(i + 1) + ")\t" + *ScheduleName(names, code));
        }
        EXPECT_EQ(ListBoxLine(list, 14), "15)\tShut Down Computer (Brute)");

        // Every line shows whole: its text, tabs expanded as the list expands them (every
        // 32 dialog units), fits the list's width beside the margin it draws at.
        RECT tab{0, 0, 32, 0};
        MapDialogRect(d.Handle(), &tab);
        const int tabStop = tab.right;
        RECT client{};
        GetClientRect(list, &client);
        const HDC dc = GetDC(list);
        // Measures with the list's own font, as a fresh device context has the system font
        // selected and would give other widths. The old font goes back before the context is
        // released.
        const HGDIOBJ font = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0)));
        for (int i = 0; i < 15; ++i) {
            const std::string line = ListBoxLine(list, i);
            const DWORD extent = GetTabbedTextExtentA(dc, line.c_str(), static_cast<int>(line.size()), 1, &tabStop);
            EXPECT_LE(LOWORD(extent) + 2, client.right) << line;
        }
        SelectObject(dc, font);
        ReleaseDC(list, dc);
    });
    EXPECT_FALSE(dialog.Accepted());
}

TEST_F(DialogTest, FirstUseChoosesNothingAndAsksForTheActionThenForWhen) {
    DrivenDialog dialog(Services());
    const INT_PTR result = dialog.Run([&](DrivenDialog& d) {
        EXPECT_EQ(d.Chosen(), LB_ERR);
        for (int id : {IDC_AFTER, IDC_AT, IDC_RANGE})
            EXPECT_FALSE(d.IsChecked(id)) << id;
        EXPECT_TRUE(EnabledTimingControls(d).empty());
        for (int id : kSkipBoxes)
            EXPECT_FALSE(d.IsChecked(id)) << id;
        EXPECT_FALSE(d.IsChecked(IDC_PLAY_WAV));
        EXPECT_EQ(d.ItemText(IDC_WAV_FILE), "");

        d.Ok();
        ASSERT_EQ(boxes.Texts(), std::vector<std::string>{"Please Select an Action To continue."});
        EXPECT_EQ(GetFocus(), d.Item(IDC_ACTION_LIST));
        EXPECT_TRUE(store.ints.empty());

        d.Choose(2);
        d.Ok();
        ASSERT_EQ(boxes.seen.size(), 2u);
        EXPECT_EQ(boxes.seen[1].text, "Please Select When to do the Action to continue.");
        for (const auto& box : boxes.seen) {
            EXPECT_EQ(box.owner, d.Handle());
            EXPECT_EQ(box.title, "Quillmere");
            EXPECT_EQ(box.style, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
        }
        EXPECT_EQ(StoredInt(keys::kSelectedAction), 2);
        EXPECT_EQ(StoredInt(keys::kSelectedActionType), std::nullopt);
        EXPECT_EQ(StoredInt(keys::kRunWav), std::nullopt);
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(DialogTest, EachKindEnablesItsOwnControlsOnly) {
    DrivenDialog dialog(Services());
    dialog.Run([&](DrivenDialog& d) {
        const struct {
            int radio;
            const std::vector<int>* controls;
        } cases[] = {{IDC_RANGE, &kRangeControls}, {IDC_AFTER, &kAfterControls}, {IDC_AT, &kAtControls}};
        // The dialog stays open across the three clicks, so each later click must also disable the
        // group that the one before it enabled; comparing whole sets shows a control left over.
        for (const auto& k : cases) {
            SCOPED_TRACE(k.radio);
            d.Click(k.radio);
            EXPECT_EQ(EnabledTimingControls(d), std::set<int>(k.controls->begin(), k.controls->end()));
        }
    });
}

TEST_F(DialogTest, AddingTurnsEachChoiceIntoEntriesOrRefusesIt) {
    for (const schedule_cases::AddingCase& k : schedule_cases::AddingCases()) {
        SCOPED_TRACE(k.name);
        // The cases share the fixture's store. Without clearing it a dialog would open with the
        // last case's choices, and a click on a skip box that was already checked would clear it.
        store.ints.clear();
        store.strings.clear();
        boxes.seen.clear();
        DrivenDialog dialog(Services());
        bool stayedOpen = false;
        TimingKind storedKindOnRefusal = TimingKind::None;
        const INT_PTR result = dialog.Run([&](DrivenDialog& d) {
            d.Choose(schedule_cases::kChosenLine);
            d.Click(KindButton(k.choose));
            switch (k.choose) {
            case TimingKind::After:
                d.Type(IDC_HOURS, k.hours);
                d.Type(IDC_MINUTES, k.minutes);
                break;
            case TimingKind::At:
                d.SetMoment(IDC_AT_DATE, k.date);
                d.SetMoment(IDC_AT_TIME, k.time);
                break;
            case TimingKind::Range:
                d.SetMoment(IDC_RANGE_FROM, k.date);
                d.SetMoment(IDC_RANGE_TO, k.to);
                d.SetMoment(IDC_RANGE_TIME, k.time);
                for (int day : k.skipped)
                    d.Click(kSkipBoxes[day]);
                break;
            case TimingKind::None: break;
            }
            d.Ok();
            // Read while the script runs: afterwards a refused dialog has been closed with Cancel
            // and would no longer show that it had stayed open.
            stayedOpen = !d.Accepted();
            storedKindOnRefusal = k.choose;
        });
        EXPECT_EQ(boxes.Texts(), k.messages);
        EXPECT_EQ(StoredInt(keys::kSelectedAction), schedule_cases::kChosenLine);
        // A refusal still leaves the chosen line and the clicked kind stored, while the sound
        // choice is not there yet. The IDCANCEL comes from the driver, which closes the dialog
        // after the script.
        if (!k.messages.empty()) {
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(StoredInt(keys::kSelectedActionType), static_cast<int>(storedKindOnRefusal));
            EXPECT_EQ(StoredInt(keys::kRunWav), std::nullopt);
            continue;
        }
        ASSERT_EQ(result, IDOK);
        const ScheduleEntries& e = dialog.Entries();
        EXPECT_EQ(e.code, schedule_cases::kChosenCode);
        EXPECT_EQ(e.kind, k.kind);
        EXPECT_EQ(StoredInt(keys::kSelectedActionType), static_cast<int>(k.kind));
        EXPECT_EQ(e.delay.hours, k.delayHours);
        EXPECT_EQ(e.delay.minutes, k.delayMinutes);
        ASSERT_EQ(e.moments.size(), k.moments.size());
        for (std::size_t i = 0; i < k.moments.size(); ++i)
            EXPECT_EQ(dateTime.FormatDateTime(e.moments[i]), dateTime.FormatDateTime(k.moments[i])) << i;

        // What the view makes of it: one row per entry.
        CPlainScheduleRows rows;
        CScheduleList list(rows, clock, dateTime);
        const std::size_t expectedRows = k.kind == TimingKind::After ? 1 : k.moments.size();
        EXPECT_EQ(AddEntries(list, e), static_cast<int>(expectedRows));
    }
}

TEST_F(DialogTest, BadDelayNumbersAreRefusedBeforeAnyOtherCheck) {
    for (const schedule_cases::BadDelayCase& k : schedule_cases::kBadDelays) {
        SCOPED_TRACE(std::string(k.hours) + " / " + k.minutes);
        store.ints.clear();
        boxes.seen.clear();
        DrivenDialog dialog(Services());
        dialog.Run([&](DrivenDialog& d) {
            // No action chosen: the number is still what is refused.
            d.Click(IDC_AFTER);
            d.Type(IDC_HOURS, k.hours);
            d.Type(IDC_MINUTES, k.minutes);
            d.Ok();
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{k.message});
            EXPECT_EQ(GetFocus(), d.Item(std::string(k.focus) == "hours" ? IDC_HOURS : IDC_MINUTES));
            EXPECT_FALSE(d.Accepted());
        });
        // An empty store shows that the refusal came before the dialog wrote the action or the
        // kind.
        EXPECT_TRUE(store.ints.empty());
    }
}

TEST_F(DialogTest, TheUpDownArrowsStepTheirBoxWithinItsRange) {
    DrivenDialog dialog(Services());
    dialog.Run([&](DrivenDialog& d) {
        d.Click(IDC_AFTER);
        const struct {
            int spin;
            int box;
            const char* below;
            const char* top;
        } cases[] = {{IDC_HOURS_SPIN, IDC_HOURS, "22", "23"}, {IDC_MINUTES_SPIN, IDC_MINUTES, "58", "59"}};
        for (const auto& k : cases) {
            SCOPED_TRACE(k.box);
            const HWND spin = d.Item(k.spin);
            EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(spin, UDM_GETBUDDY, 0, 0)), d.Item(k.box));
            RECT area{};
            GetClientRect(spin, &area);
            // A quarter of the way down lies inside the up arrow, which fills the upper half of
            // the control.
            const LPARAM upperHalf = MAKELPARAM(area.right / 2, area.bottom / 4);
            // The release follows at once, so the button is not held long enough to repeat. The
            // hours go from 22 to 23 on the first click and stay at 23 on the second.
            const auto clickUp = [&] {
                SendMessageA(spin, WM_LBUTTONDOWN, MK_LBUTTON, upperHalf);
                SendMessageA(spin, WM_LBUTTONUP, 0, upperHalf);
            };
            d.Type(k.box, k.below);
            clickUp();
            EXPECT_EQ(d.ItemText(k.box), k.top);
            clickUp();
            EXPECT_EQ(d.ItemText(k.box), k.top);
        }
    });
}

TEST_F(DialogTest, ReopeningShowsTheLastChoices) {
    DrivenDialog first(Services());
    ASSERT_EQ(first.Run([&](DrivenDialog& d) {
        d.Choose(3);
        d.Click(IDC_RANGE);
        d.Click(IDC_SKIP_MONDAY);
        d.Click(IDC_SKIP_SATURDAY);
        d.Click(IDC_PLAY_WAV);
        d.Ok();
    }),
              IDOK);

    DrivenDialog again(Services());
    again.Run([&](DrivenDialog& d) {
        EXPECT_EQ(d.Chosen(), 3);
        EXPECT_TRUE(d.IsChecked(IDC_RANGE));
        EXPECT_FALSE(d.IsChecked(IDC_AFTER));
        for (int day = 0; day < 7; ++day)
            EXPECT_EQ(d.IsChecked(kSkipBoxes[day]), day == 1 || day == 6) << day;
        EXPECT_TRUE(d.IsChecked(IDC_PLAY_WAV));
        EXPECT_EQ(EnabledTimingControls(d), std::set<int>(kRangeControls.begin(), kRangeControls.end()));
        // The pickers start at the current time.
        EXPECT_EQ(d.MomentOf(IDC_RANGE_FROM).day, 20);
    });
}

TEST_F(DialogTest, EditingShowsTheEntryAndGivesItsReplacement) {
    ScheduledAction entry;
    entry.code = action::StandBy;
    entry.enabled = true;
    // 2 h 3 min 4 s is 7384 s, less than a day, so the dialog opens on After with 2 and 3 in its
    // boxes; the 4 s have no box of their own.
    entry.executeAt = kNow.AddSeconds(2 * 3600 + 3 * 60 + 4);
    DrivenDialog dialog(Services());
    // Must come before Run, since the dialog fills its controls from the entry as it opens.
    dialog.EditEntry(entry);
    ASSERT_EQ(dialog.Run([&](DrivenDialog& d) {
        EXPECT_EQ(WindowText(d.Handle()), "Quillmere - Edit Action");
        EXPECT_EQ(SendMessageA(d.Item(IDC_ACTION_LIST), LB_GETITEMDATA, static_cast<WPARAM>(d.Chosen()), 0),
                  action::StandBy);
        EXPECT_TRUE(d.IsChecked(IDC_AFTER));
        EXPECT_EQ(d.ItemText(IDC_HOURS), "2");
        EXPECT_EQ(d.ItemText(IDC_MINUTES), "3");
        d.Type(IDC_MINUTES, "10");
        d.Ok();
    }),
              IDOK);
    // A changed delay counts from now, with the entry's seconds carried along.
    const ScheduleEntryRequest& r = dialog.Replacement();
    EXPECT_EQ(r.code, action::StandBy);
    // No moment is given, so the request is a delay: 2 h 10 min 4 s, the hours untouched, the
    // minutes typed and the seconds from the entry.
    EXPECT_FALSE(r.at);
    EXPECT_EQ(r.hours, 2);
    EXPECT_EQ(r.minutes, 10);
    EXPECT_EQ(r.seconds, 4);

    // A day or more away opens At on the entry's own time.
    entry.executeAt = kNow.AddSeconds(86400 + 7200);
    DrivenDialog distant(Services());
    distant.EditEntry(entry);
    distant.Run([&](DrivenDialog& d) {
        EXPECT_TRUE(d.IsChecked(IDC_AT));
        // 26 hours after 10 o'clock on the 20th is 12 o'clock on the 21st. The date and the time
        // come from two pickers and are checked separately.
        const CivilTime date = d.MomentOf(IDC_AT_DATE);
        const CivilTime time = d.MomentOf(IDC_AT_TIME);
        EXPECT_EQ(date.day, 21);
        EXPECT_EQ(time.hour, 12);
        EXPECT_EQ(EnabledTimingControls(d), std::set<int>(kAtControls.begin(), kAtControls.end()));
    });
}

// Play tries the file in the field, chosen a moment ago or stored; browsing opens in the
// field's folder, or in the user's profile folder while the field names none that is
// there. Nothing is stored before OK.
TEST_F(DialogTest, PlayPlaysTheFileInTheFieldAndBrowsingOpensInItsFolderElseTheHome) {
    char temp[MAX_PATH] = {};
    ASSERT_GT(GetTempPathA(sizeof temp, temp), 0u);
    std::string sounds = temp;
    sounds.pop_back();  // its trailing backslash
    const std::string browsed = sounds + "\\browsed.wav";
    const char* home = std::getenv("USERPROFILE");
    ASSERT_NE(home, nullptr);
    settings.SetString(Setting::WavFile, "C:\\gone\\stored.wav");
    DrivenDialog dialog(Services());
    dialog.browseAnswer = browsed;
    dialog.Run([&](DrivenDialog& d) {
        EXPECT_EQ(d.ItemText(IDC_WAV_FILE), "C:\\gone\\stored.wav");
        d.Click(IDC_PLAY);
        d.Click(IDC_BROWSE);
        EXPECT_EQ(d.ItemText(IDC_WAV_FILE), browsed);
        // With no answer the second browse counts as cancelled and the field must keep its text.
        // It opens in the temporary folder, because the first browse put a file from there into
        // the field.
        d.browseAnswer.reset();
        d.Click(IDC_BROWSE);
        EXPECT_EQ(d.ItemText(IDC_WAV_FILE), browsed);
        d.Click(IDC_PLAY);
    });
    EXPECT_EQ(dialog.browsedIn, (std::vector<std::string>{home, sounds}));
    EXPECT_EQ(sound.played, (std::vector<std::string>{"C:\\gone\\stored.wav", browsed}));
    // Cancel stores nothing.
    EXPECT_EQ(settings.GetString(Setting::WavFile), "C:\\gone\\stored.wav");
}

TEST_F(DialogTest, TheCurrentTimeLineFollowsTheClock) {
    DrivenDialog dialog(Services());
    dialog.Run([&](DrivenDialog& d) {
        EXPECT_EQ(d.ItemText(IDC_CURRENT_TIME), "");
        // The timer message is sent by hand, so the test does not wait a real second and the text
        // depends on the fake clock alone.
        SendMessageA(d.Handle(), WM_TIMER, win32::CDlgScheduleAction::kClockTimer, 0);
        EXPECT_EQ(d.ItemText(IDC_CURRENT_TIME), "Current Time : " + dateTime.FormatDateTime(kNow));
        clock.Advance(1);
        SendMessageA(d.Handle(), WM_TIMER, win32::CDlgScheduleAction::kClockTimer, 0);
        EXPECT_EQ(d.ItemText(IDC_CURRENT_TIME), "Current Time : " + dateTime.FormatDateTime(kNow.AddSeconds(1)));
    });
}
