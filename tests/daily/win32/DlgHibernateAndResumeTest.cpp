// The hibernate-and-resume dialog from its template, driven with window messages inside
// its own modal loop; the message boxes answered by a script.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "daily/Battery.h"
#include "daily/HibernateResumeChoice.h"
#include "daily/win32/DailyResources.h"
#include "daily/win32/DlgHibernateAndResume.h"
#include "fakes/Fakes.h"
#include "settings/AppSettings.h"
#include "settings/SettingsKeys.h"
#include "shared/win32/Win32Script.h"
#include "system/IPowerStatus.h"

using namespace quillmere;
using namespace quillmere::test;
using Strings = std::vector<std::string>;

namespace {

// Private message that carries the test script into the dialog. OnInitDialog posts it and
// OnMessage catches it before the base class does, so the number must differ from any message the
// dialog itself handles.
constexpr UINT kRunScript = WM_APP + 7;
const Moment kNow = Moment::FromCivil(2010, 12, 17, 22, 1, 2);

// Power status whose fields a test changes between ticks. A failed Read leaves the record as it
// was, so the caller has to go by the return value and not by the record's contents.
class ScriptedPowerStatus : public IPowerStatus {
public:
    bool Read(PowerStatusRecord& record) override {
        if (!readable)
            return false;
        record.acLineStatus = acLineStatus;
        return true;
    }
    bool readable = true;
    int acLineStatus = 1;
};

// Runs the real dialog and hands control to a test's lambda while the modal loop is turning. Run
// stores the lambda and blocks in DoModal, OnInitDialog posts kRunScript, and OnMessage calls the
// lambda and then ends the dialog if it is still undecided.
class DrivenDialog : public win32::CDlgHibernateAndResume {
public:
    using CDlgHibernateAndResume::CDlgHibernateAndResume;

    // Returns only once the dialog has ended, so lambdas may capture the caller's locals by
    // reference. Whatever needs a live window must be read inside the lambda.
    INT_PTR Run(std::function<void(DrivenDialog&)> run) {
        script = std::move(run);
        return DoModal(nullptr);
    }

    // Sent and not posted: the click, with any message box it raises, is dealt with before Click
    // returns, and the script's next line sees the result.
    void Click(int id) { SendMessageA(Item(id), BM_CLICK, 0, 0); }
    bool IsChecked(int id) const { return SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    void SetMoment(int id, const Moment& m) { SetPickerTime(id, m); }
    Moment MomentOf(int id) const { return PickerTime(id); }
    // Hands the timer message straight to the window, so no test waits for a real interval.
    void Tick() { SendMessageA(Handle(), WM_TIMER, kPowerTimer, 0); }

    std::function<void(DrivenDialog&)> script;

protected:
    bool OnInitDialog() override {
        const bool focus = CDlgHibernateAndResume::OnInitDialog();
        // Posted, so it is handled after initialisation has returned and the modal loop is
        // running. Sent from here, it would run the script on a half-prepared dialog.
        PostMessageA(Handle(), kRunScript, 0, 0);
        return focus;
    }
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override {
        if (message != kRunScript)
            return CDlgHibernateAndResume::OnMessage(message, wParam, lParam, result);
        if (script)
            script(*this);
        // Unless OK went through.
        if (!WakeTime())
            End(IDCANCEL);
        return true;
    }
};

struct HibernateDialogTest : ::testing::Test {
    // The store must be in place before a dialog is built from these settings; tests fill
    // store.ints first and look there afterwards.
    HibernateDialogTest() { settings.SetStore(&store); }

    win32::CDlgHibernateAndResume::Services Services() { return {settings, clock, power}; }
    // An entry that was never written gives nullopt, which keeps "nothing saved" apart from a
    // saved 0.
    std::optional<int> Stored(const char* entry) const {
        auto it = store.ints.find({keys::kSettings, entry});
        return it == store.ints.end() ? std::nullopt : std::optional<int>(it->second);
    }

    FakeClock clock{kNow};
    MemorySettingsStore store;
    CAppSettings settings;
    ScriptedPowerStatus power;
    ScriptedBoxes boxes;
};

}  // namespace

TEST_F(HibernateDialogTest, OpensWithTheStoredChoiceAndFollowsThePowerStatus) {
    store.ints[{keys::kSettings, keys::kResumeOption}] = 1;
    store.ints[{keys::kSettings, keys::kResumeHours}] = 5;
    store.ints[{keys::kSettings, keys::kResumeMins}] = 30;
    DrivenDialog dialog(Services());
    dialog.Run([&](DrivenDialog& d) {
        EXPECT_EQ(WindowText(d.Handle()), "Quillmere - Hibernate and WakeUp");
        EXPECT_FALSE(d.IsChecked(IDC_RESUME_AFTER));
        EXPECT_TRUE(d.IsChecked(IDC_RESUME_AT));
        EXPECT_EQ(d.ItemText(IDC_RESUME_HOURS), "5");
        EXPECT_EQ(d.ItemText(IDC_RESUME_MINUTES), "30");
        // Both ways stay enabled, whichever is chosen.
        for (int id : {IDC_RESUME_HOURS, IDC_RESUME_MINUTES, IDC_RESUME_DATE, IDC_RESUME_TIME})
            EXPECT_TRUE(IsWindowEnabled(d.Item(id))) << id;
        // No date is stored, so both pickers are expected to open at the clock's present moment,
        // whatever hours and minutes were saved.
        EXPECT_EQ(d.MomentOf(IDC_RESUME_DATE), kNow);
        EXPECT_EQ(d.MomentOf(IDC_RESUME_TIME), kNow);
        int low = -1;
        int high = -1;
        // The spin control writes its limits through the two pointers. Starting from -1 makes an
        // unanswered message fail both checks below.
        SendMessageA(d.Item(IDC_RESUME_MINUTES_SPIN), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                     reinterpret_cast<LPARAM>(&high));
        EXPECT_EQ(low, 0);
        EXPECT_EQ(high, 59);
        // Compares the text of each direct child window, so a label is found without needing a
        // control id of its own.
        for (const char* text : {hibernate::texts::kGroup, hibernate::texts::kAfter, hibernate::texts::kAt,
                                 hibernate::texts::kHours, hibernate::texts::kMinutes, hibernate::texts::kDate}) {
            bool found = false;
            for (HWND child = GetWindow(d.Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                found = found || WindowText(child) == text;
            EXPECT_TRUE(found) << text;
        }

        EXPECT_EQ(d.ItemText(IDC_RESUME_NOTE), PowerStatusNote(1));
        // Each tick reads the status again; one that cannot be read is unknown.
        const struct {
            bool readable;
            int acLine;
            int note;
        } ticks[] = {{true, 0, 0}, {true, 255, 255}, {true, 1, 1}, {false, 1, 255}, {true, 7, 7}};
        // In the fourth tick the line status is still 1 but the read fails, so the note has to be
        // the one for 255. This catches a dialog that keeps using the last good value.
        for (const auto& t : ticks) {
            power.readable = t.readable;
            power.acLineStatus = t.acLine;
            d.Tick();
            EXPECT_EQ(d.ItemText(IDC_RESUME_NOTE), PowerStatusNote(t.note)) << t.acLine;
        }
    });
    // The last tick used 7, so its expected note was the empty text: an unlisted status clears the
    // note.
    EXPECT_TRUE(PowerStatusNote(7).empty());
}

TEST_F(HibernateDialogTest, OkTakesAValidChoiceOrSaysWhyNot) {
    struct Case {
        const char* name;
        int option;
        const char* hours;
        const char* minutes;
        std::int64_t atOffset;  // "A&t": seconds from now
        const char* message;    // none: accepted
        int focus;              // the field a refused number leaves the focus in
        std::int64_t wakeOffset;
    };
    // Accepted rows are judged by wakeOffset: 100 hours and 59 minutes give 363540 seconds, and -2
    // hours give -7200, a moment in the past that "after" still accepts. The "minutes -1" row
    // chooses "at" and is refused all the same, so the number fields are checked for either
    // option.
    const Case cases[] = {
        {"after the defaults", 0, "0", "1", 0, nullptr, 0, 60},
        {"after, hours unbounded", 0, "100", "59", 0, nullptr, 0, 100 * 3600 + 59 * 60},
        {"after, negative hours", 0, "-2", "0", 0, nullptr, 0, -7200},
        {"after, nothing", 0, " 0 ", "0", 0, nullptr, 0, 0},
        {"hours not a number", 0, "x", "1", 0, hibernate::texts::kNotAnInteger, IDC_RESUME_HOURS, 0},
        {"minutes empty", 0, "1", "", 0, hibernate::texts::kNotAnInteger, IDC_RESUME_MINUTES, 0},
        {"minutes 60", 0, "0", "60", 0, hibernate::texts::kMinutesOutOfRange, IDC_RESUME_MINUTES, 0},
        {"minutes -1", 1, "0", "-1", 3600, hibernate::texts::kMinutesOutOfRange, IDC_RESUME_MINUTES, 0},
        {"at, this second", 1, "3", "4", 0, nullptr, 0, 0},
        {"at, tomorrow", 1, "3", "4", 86400 + 5, nullptr, 0, 86400 + 5},
        {"at, a second ago", 1, "3", "4", -1, hibernate::texts::kNotInFuture, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Store and boxes outlive a row. Without clearing, the previous choice would be loaded as
        // the start values and the checks for an empty store or a single box would fail.
        store.ints.clear();
        boxes.seen.clear();
        DrivenDialog dialog(Services());
        bool stillOpen = false;
        HWND focus = nullptr;
        HWND field = nullptr;
        const INT_PTR result = dialog.Run([&](DrivenDialog& d) {
            d.Click(c.option == 0 ? IDC_RESUME_AFTER : IDC_RESUME_AT);
            SetWindowTextA(d.Item(IDC_RESUME_HOURS), c.hours);
            SetWindowTextA(d.Item(IDC_RESUME_MINUTES), c.minutes);
            // The date from one picker, the time of day from the other.
            const Moment at = kNow.AddSeconds(c.atOffset);
            // Hour 7 here and the year 2001 in the time picker are decoys that must be ignored.
            // For "at, tomorrow" the offset 86405 makes 18 December 22:01:07: the day comes from
            // this picker, the time from the other.
            d.SetMoment(IDC_RESUME_DATE, Moment::FromCivil(at.ToCivil().year, at.ToCivil().month, at.ToCivil().day, 7));
            d.SetMoment(IDC_RESUME_TIME,
                        Moment::FromCivil(2001, 1, 1, at.ToCivil().hour, at.ToCivil().minute, at.ToCivil().second));
            d.Click(IDOK);
            stillOpen = d.Handle() != nullptr;
            focus = GetFocus();
            field = c.focus ? d.Item(c.focus) : nullptr;
        });
        if (c.message) {
            // A refusal leaves WakeTime empty, so this IDCANCEL comes from the driver closing the
            // dialog after the script.
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_TRUE(stillOpen);
            ASSERT_EQ(boxes.seen.size(), 1u);
            EXPECT_EQ(boxes.seen[0].text, c.message);
            EXPECT_EQ(boxes.seen[0].title, "Quillmere");
            EXPECT_EQ(boxes.seen[0].style, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
            if (field) {
                EXPECT_EQ(focus, field);
            }
            EXPECT_TRUE(store.ints.empty()) << "a refused choice was saved";
            continue;
        }
        EXPECT_EQ(result, IDOK);
        EXPECT_TRUE(boxes.seen.empty());
        ASSERT_TRUE(dialog.WakeTime());
        EXPECT_EQ(dialog.WakeTime()->WholeSeconds(), kNow.WholeSeconds() + c.wakeOffset);
        // Hours and minutes are saved even when "at" was chosen: those rows expect 3 and 4 in the
        // store. For " 0 " atoi skips the leading blank and gives 0.
        EXPECT_EQ(Stored(keys::kResumeOption), c.option);
        EXPECT_EQ(Stored(keys::kResumeHours), std::atoi(c.hours));
        EXPECT_EQ(Stored(keys::kResumeMins), std::atoi(c.minutes));
    }
}

// The edited hours must reach neither the store nor WakeTime when the dialog is left by Cancel.
TEST_F(HibernateDialogTest, CancelSavesNothing) {
    DrivenDialog dialog(Services());
    const INT_PTR result = dialog.Run([&](DrivenDialog& d) {
        SetWindowTextA(d.Item(IDC_RESUME_HOURS), "7");
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(dialog.WakeTime());
    EXPECT_TRUE(store.ints.empty());
}
