#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "fakes/Fakes.h"
#include "fakes/ScriptedMessageBoxes.h"
#include "fakes/TempFolder.h"
#include "schedule/DlgScheduleAction.h"
#include "schedule/PlainScheduleRows.h"
#include "schedule/ScheduleChoice.h"
#include "schedule/ScheduleDialogs.h"
#include "schedule/ScheduleList.h"
#include "schedule/ScheduleNames.h"
#include "settings/AppSettings.h"
#include "settings/SettingsKeys.h"
#include "shared/ScheduleCases.h"
#include "system/ISoundPlayer.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

using namespace quillmere;
using namespace quillmere::test;

namespace {

using schedule_cases::kNow;

// Answers its own message boxes and file-open dialog.
class ScriptedDialog : public CDlgScheduleAction {
public:
    using CDlgScheduleAction::CDlgScheduleAction;
    std::optional<QString> browseAnswer;

    // The refusals shown so far, each in the dialog's own information box.
    std::vector<QString> Messages() const {
        for (const ScriptedMessageBoxes::Seen& box : boxes_.seen) {
            EXPECT_TRUE(box.modal);
            EXPECT_EQ(box.request.owner, this);
            EXPECT_EQ(box.request.title, QStringLiteral("Quillmere"));
            EXPECT_EQ(box.request.icon, QMessageBox::Information);
            EXPECT_EQ(box.request.buttons, QMessageBox::Ok);
            EXPECT_EQ(box.request.defaultButton, QMessageBox::NoButton);
        }
        return boxes_.AskedTexts();
    }

protected:
    std::optional<QString> ChooseSoundFile(const QString& folder) override {
        browsedIn.push_back(folder);
        return browseAnswer;
    }

public:
    // The folder each browse opened in.
    std::vector<QString> browsedIn;

private:
    ScriptedMessageBoxes boxes_;
};

// The dialog's controls by name.
struct Controls {
    explicit Controls(QDialog& d) : dialog(d) {}
    template <typename T>
    T* Get(const char* name) const {
        T* w = dialog.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QListWidget* List() const { return Get<QListWidget>("actionList"); }
    QRadioButton* Kind(const char* name) const { return Get<QRadioButton>(name); }
    QLineEdit* Hours() const { return Get<QLineEdit>("hours"); }
    QLineEdit* Minutes() const { return Get<QLineEdit>("minutes"); }
    QDateEdit* Date(const char* name) const { return Get<QDateEdit>(name); }
    QTimeEdit* Time(const char* name) const { return Get<QTimeEdit>(name); }
    QCheckBox* Skip(int day) const {
        static const char* names[7] = {"skipSunday",   "skipMonday", "skipTuesday", "skipWednesday",
                                       "skipThursday", "skipFriday", "skipSaturday"};
        return Get<QCheckBox>(names[day]);
    }
    void Ok() const { Get<QPushButton>("ok")->click(); }
    int SelectedRow() const {
        const auto selected = List()->selectedItems();
        return selected.isEmpty() ? -1 : List()->row(selected.front());
    }

    QDialog& dialog;
};

const std::vector<const char*> kAfterControls = {"hoursLabel",   "hours",   "hoursSpin",
                                                 "minutesLabel", "minutes", "minutesSpin"};
const std::vector<const char*> kAtControls = {"dateLabel", "atDate", "atTime"};
const std::vector<const char*> kRangeControls = {
    "fromLabel",  "rangeFrom",   "toLabel",       "rangeTo",      "rangeAtLabel", "rangeTime",   "skipSunday",
    "skipMonday", "skipTuesday", "skipWednesday", "skipThursday", "skipFriday",   "skipSaturday"};

std::set<std::string> EnabledTimingControls(const QDialog& dialog) {
    std::set<std::string> enabled;
    for (const auto* group : {&kAfterControls, &kAtControls, &kRangeControls}) {
        for (const char* name : *group) {
            const QWidget* w = dialog.findChild<QWidget*>(QLatin1String(name));
            EXPECT_NE(w, nullptr) << name;
            if (w && w->isEnabled())
                enabled.insert(name);
        }
    }
    return enabled;
}

QDate DateOf(const Moment& m) {
    const CivilTime t = m.ToCivil();
    return QDate(t.year, t.month, t.day);
}

QTime TimeOf(const Moment& m) {
    const CivilTime t = m.ToCivil();
    return QTime(t.hour, t.minute, t.second);
}

// Moves a shared adding case's choice into the controls.
void Choose(const Controls& c, const schedule_cases::AddingCase& k) {
    c.List()->setCurrentRow(schedule_cases::kChosenLine);
    switch (k.choose) {
    case TimingKind::After:
        c.Kind("after")->click();
        c.Hours()->setText(QLatin1String(k.hours));
        c.Minutes()->setText(QLatin1String(k.minutes));
        break;
    case TimingKind::At:
        c.Kind("at")->click();
        c.Date("atDate")->setDate(DateOf(k.date));
        c.Time("atTime")->setTime(TimeOf(k.time));
        break;
    case TimingKind::Range:
        c.Kind("range")->click();
        c.Date("rangeFrom")->setDate(DateOf(k.date));
        c.Date("rangeTo")->setDate(DateOf(k.to));
        c.Time("rangeTime")->setTime(TimeOf(k.time));
        for (int day : k.skipped)
            c.Skip(day)->setChecked(true);
        break;
    case TimingKind::None: break;
    }
}

std::vector<QString> Texts(const std::vector<std::string>& texts) {
    std::vector<QString> out;
    for (const std::string& text : texts)
        out.push_back(QString::fromStdString(text));
    return out;
}

struct DialogTest : ::testing::Test {
    DialogTest() { settings.SetStore(&store); }

    CDlgScheduleAction::Services Services() { return {settings, clock, dateTime, sound, names}; }
    std::optional<int> StoredInt(const char* entry) const {
        auto it = store.ints.find({keys::kSettings, entry});
        return it == store.ints.end() ? std::nullopt : std::optional<int>(it->second);
    }
    std::optional<std::string> StoredString(const char* entry) const {
        auto it = store.strings.find({keys::kSettings, entry});
        return it == store.strings.end() ? std::nullopt : std::optional<std::string>(it->second);
    }

    FakeClock clock{kNow};
    FakeDateTimeText dateTime;
    MemorySettingsStore store;
    CAppSettings settings;
    FakeSound sound;
    CStringTable names = MakeScheduleNameTable();
};

}  // namespace

TEST_F(DialogTest, ListsTheActionsInTheNameTablesOrderUnderTheAddCaption) {
    ScriptedDialog dialog(Services());
    Controls c(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Quillmere - Add Action");
    EXPECT_FALSE(dialog.IsEditing());

    const ActionCode* codes = schedule_cases::kListedCodes;
    ASSERT_EQ(c.List()->count(), 15);
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        const QListWidgetItem* item = c.List()->item(i);
        EXPECT_EQ(item->data(Qt::UserRole).toInt(), codes[i]);
        const QString name = QString::fromStdString(*ScheduleName(names, codes[i]));
        EXPECT_EQ(item->text(), QStringLiteral("%1)\t%2").arg(i + 1).arg(name));
    }
    EXPECT_EQ(c.List()->item(0)->text(), "1)\tHibernate Computer");
    EXPECT_EQ(c.List()->item(14)->text(), "15)\tShut Down Computer (Brute)");
}

TEST_F(DialogTest, FirstUseChoosesNothingAndAsksForTheActionThenForWhen) {
    ScriptedDialog dialog(Services());
    Controls c(dialog);
    dialog.show();
    EXPECT_EQ(c.SelectedRow(), -1);
    for (const char* kind : {"after", "at", "range"})
        EXPECT_FALSE(c.Kind(kind)->isChecked()) << kind;
    EXPECT_TRUE(EnabledTimingControls(dialog).empty());
    for (int day = 0; day < 7; ++day)
        EXPECT_FALSE(c.Skip(day)->isChecked()) << day;
    EXPECT_FALSE(c.Get<QCheckBox>("playWav")->isChecked());
    EXPECT_EQ(c.Get<QLineEdit>("wavFile")->text(), "");

    c.Ok();
    ASSERT_EQ(dialog.Messages().size(), 1u);
    EXPECT_EQ(dialog.Messages()[0], "Please Select an Action To continue.");
    EXPECT_EQ(dialog.focusWidget(), c.List());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(store.ints.empty());
    // Taking the focus makes a line current, which is no choice.
    EXPECT_EQ(c.SelectedRow(), -1);

    c.List()->setCurrentRow(2);
    c.Ok();
    ASSERT_EQ(dialog.Messages().size(), 2u);
    EXPECT_EQ(dialog.Messages()[1], "Please Select When to do the Action to continue.");
    EXPECT_TRUE(dialog.isVisible());
    // The action got as far as the settings; the rest did not.
    EXPECT_EQ(StoredInt(keys::kSelectedAction), 2);
    EXPECT_EQ(StoredInt(keys::kSelectedActionType), std::nullopt);
    EXPECT_EQ(StoredInt(keys::kRunWav), std::nullopt);
    EXPECT_EQ(StoredString(keys::kWavFile), std::nullopt);
}

TEST_F(DialogTest, EachKindEnablesItsOwnControlsOnly) {
    ScriptedDialog dialog(Services());
    Controls c(dialog);
    dialog.show();
    const struct {
        const char* radio;
        const std::vector<const char*>* controls;
    } cases[] = {{"range", &kRangeControls}, {"after", &kAfterControls}, {"at", &kAtControls}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.radio);
        c.Kind(k.radio)->click();
        EXPECT_EQ(EnabledTimingControls(dialog), std::set<std::string>(k.controls->begin(), k.controls->end()));
    }
}

TEST_F(DialogTest, AddingTurnsEachChoiceIntoEntriesOrRefusesIt) {
    for (const schedule_cases::AddingCase& k : schedule_cases::AddingCases()) {
        SCOPED_TRACE(k.name);
        store.ints.clear();
        store.strings.clear();
        ScriptedDialog dialog(Services());
        Controls c(dialog);
        dialog.show();
        Choose(c, k);
        c.Ok();
        EXPECT_EQ(dialog.Messages(), Texts(k.messages));
        EXPECT_EQ(StoredInt(keys::kSelectedAction), 5);
        if (!k.messages.empty()) {
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(StoredInt(keys::kSelectedActionType), c.Kind("at")->isChecked() ? 1 : 2);
            EXPECT_EQ(StoredInt(keys::kRunWav), std::nullopt);
            continue;
        }
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.isVisible());
        const ScheduleEntries& e = dialog.Entries();
        EXPECT_EQ(e.code, 5);  // line 6: Restart Computer
        EXPECT_EQ(e.kind, k.kind);
        EXPECT_EQ(StoredInt(keys::kSelectedActionType), static_cast<int>(k.kind));
        SpanParts delay;
        delay.hours = k.delayHours;
        delay.minutes = k.delayMinutes;
        EXPECT_EQ(e.delay, delay);
        ASSERT_EQ(e.moments.size(), k.moments.size());
        for (std::size_t i = 0; i < k.moments.size(); ++i)
            EXPECT_EQ(dateTime.FormatDateTime(e.moments[i]), dateTime.FormatDateTime(k.moments[i])) << i;

        // What the view makes of it: one row per entry, each due when it said.
        CPlainScheduleRows rows;
        CScheduleList list(rows, clock, dateTime);
        const std::size_t expectedRows = k.kind == TimingKind::After ? 1 : k.moments.size();
        EXPECT_EQ(AddEntries(list, e), static_cast<int>(expectedRows));
        if (k.kind == TimingKind::After) {
            const ScheduledAction row = list.ReadRecord(0);
            ASSERT_TRUE(row.executeAt);
            EXPECT_EQ(row.executeAt->WholeSeconds() - kNow.WholeSeconds(), k.delayHours * 3600 + k.delayMinutes * 60);
        }
    }
}

TEST_F(DialogTest, BadDelayNumbersAreRefusedBeforeAnyOtherCheck) {
    for (const schedule_cases::BadDelayCase& k : schedule_cases::kBadDelays) {
        SCOPED_TRACE(std::string(k.hours) + " / " + k.minutes);
        store.ints.clear();
        ScriptedDialog dialog(Services());
        Controls c(dialog);
        dialog.show();
        // No action chosen: the number is still what is refused.
        c.Kind("after")->click();
        c.Hours()->setText(QLatin1String(k.hours));
        c.Minutes()->setText(QLatin1String(k.minutes));
        c.Ok();
        ASSERT_EQ(dialog.Messages().size(), 1u);
        EXPECT_EQ(dialog.Messages()[0], QString::fromLatin1(k.message));
        EXPECT_EQ(dialog.focusWidget(), c.Get<QLineEdit>(k.focus));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(store.ints.empty());
    }
}

TEST_F(DialogTest, TheArrowsStayWithinTheirRange) {
    ScriptedDialog dialog(Services());
    Controls c(dialog);
    dialog.show();
    c.Kind("after")->click();
    c.Hours()->setText(QStringLiteral("22"));
    for (int i = 0; i < 3; ++i)
        c.Get<QToolButton>("hoursSpinUp")->click();
    EXPECT_EQ(c.Hours()->text(), "23");
    c.Minutes()->setText(QStringLiteral("1"));
    QTest::keyClick(c.Minutes(), Qt::Key_Down);
    QTest::keyClick(c.Minutes(), Qt::Key_Down);
    EXPECT_EQ(c.Minutes()->text(), "0");
}

TEST_F(DialogTest, ReopeningShowsTheLastChoices) {
    {
        ScriptedDialog dialog(Services());
        Controls c(dialog);
        dialog.show();
        c.List()->setCurrentRow(4);
        c.Kind("range")->click();
        c.Skip(1)->setChecked(true);
        c.Skip(3)->setChecked(true);
        dialog.browseAnswer = QStringLiteral("/sounds/bell.wav");
        c.Get<QPushButton>("browse")->click();
        c.Get<QCheckBox>("playWav")->setChecked(true);
        c.Ok();
        ASSERT_TRUE(dialog.Messages().empty());
    }
    EXPECT_EQ(StoredInt(keys::kSelectedAction), 4);
    EXPECT_EQ(StoredInt(keys::kSelectedActionType), 2);
    EXPECT_EQ(StoredString(keys::kWavFile), "/sounds/bell.wav");
    EXPECT_EQ(StoredInt(keys::kRunWav), 1);
    const std::array<int, 7> skipped = {0, 1, 0, 1, 0, 0, 0};
    EXPECT_EQ(settings.GetSkipDays(), skipped);

    ScriptedDialog dialog(Services());
    Controls c(dialog);
    dialog.show();
    EXPECT_EQ(c.SelectedRow(), 4);
    EXPECT_TRUE(c.Kind("range")->isChecked());
    for (int day = 0; day < 7; ++day)
        EXPECT_EQ(c.Skip(day)->isChecked(), skipped[day] != 0) << day;
    EXPECT_EQ(c.Get<QLineEdit>("wavFile")->text(), "/sounds/bell.wav");
    EXPECT_TRUE(c.Get<QCheckBox>("playWav")->isChecked());
    EXPECT_EQ(EnabledTimingControls(dialog), std::set<std::string>(kRangeControls.begin(), kRangeControls.end()));
    // The pickers start at now.
    EXPECT_EQ(c.Date("rangeFrom")->date(), DateOf(kNow));
    EXPECT_EQ(c.Date("atDate")->date(), DateOf(kNow));
    EXPECT_EQ(c.Time("atTime")->time(), QTime(10, 0, 0));
}

TEST_F(DialogTest, StoredChoicesOutOfRangeChooseNothing) {
    store.ints[{keys::kSettings, keys::kSelectedAction}] = 15;
    store.ints[{keys::kSettings, keys::kSelectedActionType}] = 3;
    ScriptedDialog dialog(Services());
    Controls c(dialog);
    dialog.show();
    EXPECT_EQ(c.SelectedRow(), -1);
    EXPECT_TRUE(EnabledTimingControls(dialog).empty());
    c.Ok();
    ASSERT_EQ(dialog.Messages().size(), 1u);
    EXPECT_EQ(dialog.Messages()[0], "Please Select an Action To continue.");
}

TEST_F(DialogTest, EditingShowsTheEntryAndGivesItsReplacement) {
    struct Case {
        const char* name;
        ScheduledAction entry;
        int rememberedKind;
        std::function<void(const Controls&)> change;
        const char* kind;
        QString hours;
        QString minutes;
        std::optional<Moment> atShown;
        Moment replacement;
    };
    auto entry = [](ActionCode code, std::optional<long long> inSeconds) {
        ScheduledAction a;
        a.code = code;
        a.enabled = inSeconds.has_value();
        if (inSeconds)
            a.executeAt = kNow.AddSeconds(*inSeconds);
        return a;
    };
    auto none = [](const Controls&) {};
    const std::function<void(const Controls&)> tenMinutesLater = [this](const Controls&) { clock.Advance(600); };
    const long long twoThreeFour = 2 * 3600 + 3 * 60 + 4;
    const long long dayAndTwoHours = 86400 + 2 * 3600;
    const Case cases[] = {
        // The seconds of the remaining time ride along with the hours and minutes.
        {"due in 2:03:04", entry(5, twoThreeFour), -1, none, "after", "2", "3", std::nullopt,
         kNow.AddSeconds(twoThreeFour)},
        {"due in a day and two hours", entry(11, dayAndTwoHours), -1, none, "at", "0", "0",
         kNow.AddSeconds(dayAndTwoHours), kNow.AddSeconds(dayAndTwoHours)},
        {"disabled, remembered After", entry(3, std::nullopt), 0, none, "after", "0", "0", std::nullopt, kNow},
        {"a minute overdue", entry(7, -60), -1, none, "after", "0", "0", std::nullopt, kNow},
        {"changed to one hour and another action", entry(5, twoThreeFour), -1,
         [](const Controls& c) {
             c.List()->setCurrentRow(0);  // Hibernate Computer
             c.Hours()->setText(QStringLiteral("1"));
             c.Minutes()->setText(QStringLiteral("0"));
         },
         "after", "2", "3", std::nullopt, kNow.AddSeconds(3600 + 4)},
        // A Range has no single time to give an edited entry: it keeps its own.
        {"switched to Range", entry(5, 3 * 3600), -1, [](const Controls& c) { c.Kind("range")->click(); }, "after", "3",
         "0", std::nullopt, kNow.AddSeconds(3 * 3600)},
        // OK with nothing changed, ten minutes after opening: the entry keeps its time.
        {"After left as it was", entry(5, twoThreeFour), -1, tenMinutesLater, "after", "2", "3", std::nullopt,
         kNow.AddSeconds(twoThreeFour)},
        {"At left as it was", entry(11, dayAndTwoHours), -1, tenMinutesLater, "at", "0", "0",
         kNow.AddSeconds(dayAndTwoHours), kNow.AddSeconds(dayAndTwoHours)},
        {"After changed ten minutes later", entry(5, twoThreeFour), -1,
         [&](const Controls& c) {
             tenMinutesLater(c);
             c.Hours()->setText(QStringLiteral("1"));
         },
         "after", "2", "3", std::nullopt, kNow.AddSeconds(600 + 3600 + 3 * 60 + 4)},
        // Its time passed while the dialog was open, so it has fired: not again at once.
        {"After left as it was past its time", entry(5, 60), -1, tenMinutesLater, "after", "0", "1", std::nullopt,
         kNow.AddSeconds(600 + 60)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        clock.Set(kNow);
        store.ints.clear();
        store.ints[{keys::kSettings, keys::kSelectedActionType}] = k.rememberedKind;
        // Another line remembered: the edited entry's own action wins.
        store.ints[{keys::kSettings, keys::kSelectedAction}] = 0;
        ScriptedDialog dialog(Services());
        dialog.EditEntry(k.entry);
        Controls c(dialog);
        dialog.show();
        EXPECT_TRUE(dialog.IsEditing());
        EXPECT_EQ(dialog.windowTitle(), "Quillmere - Edit Action");
        ASSERT_GE(c.SelectedRow(), 0);
        EXPECT_EQ(c.List()->item(c.SelectedRow())->data(Qt::UserRole).toInt(), k.entry.code);
        EXPECT_TRUE(c.Kind(k.kind)->isChecked());
        EXPECT_EQ(c.Hours()->text(), k.hours);
        EXPECT_EQ(c.Minutes()->text(), k.minutes);
        if (k.atShown) {
            EXPECT_EQ(c.Date("atDate")->date(), DateOf(*k.atShown));
            const CivilTime t = k.atShown->ToCivil();
            EXPECT_EQ(c.Time("atTime")->time(), QTime(t.hour, t.minute, t.second));
        }

        k.change(c);
        c.Ok();
        ASSERT_TRUE(dialog.Messages().empty()) << dialog.Messages().front().toStdString();
        const ScheduledAction& r = dialog.EditedRecord();
        EXPECT_EQ(r.code, c.List()->item(c.SelectedRow())->data(Qt::UserRole).toInt());
        EXPECT_TRUE(r.enabled);
        ASSERT_TRUE(r.executeAt);
        EXPECT_EQ(dateTime.FormatDateTime(*r.executeAt), dateTime.FormatDateTime(k.replacement));
    }
}

// The view's functions: each runs the dialog modally and answers in the view's terms.
TEST_F(DialogTest, TheViewsFunctionsGiveTheResultOrNothing) {
    const CSchedulerView::Dialogs dialogs = MakeScheduleDialogs(settings, clock, dateTime, sound);
    ASSERT_TRUE(dialogs.add && dialogs.edit);
    // Clicks a button of the modal dialog once its loop runs, after making a choice there.
    auto press = [](const char* button, std::function<void(const Controls&)> choose = {}) {
        QTimer::singleShot(0, [=] {
            QDialog* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            Controls c(*dialog);
            if (choose)
                choose(c);
            c.Get<QPushButton>(button)->click();
        });
    };
    ScheduledAction inNinetySeconds;
    inNinetySeconds.code = 10;
    inNinetySeconds.enabled = true;
    inNinetySeconds.executeAt = kNow.AddSeconds(90);

    // After: a span from when the view adds the entry.
    store.ints[{keys::kSettings, keys::kSelectedAction}] = 12;  // Shut Down Computer
    store.ints[{keys::kSettings, keys::kSelectedActionType}] = 0;
    press("ok", [](const Controls& c) { c.Hours()->setText(QStringLiteral("2")); });
    std::optional<std::vector<ScheduleEntryRequest>> added = dialogs.add(nullptr, names);
    ASSERT_TRUE(added && added->size() == 1u);
    EXPECT_EQ((*added)[0].code, 1);
    EXPECT_EQ((*added)[0].hours, 2);
    EXPECT_FALSE((*added)[0].at);

    // Range: the days' moments.
    press("ok", [](const Controls& c) {
        c.Kind("range")->click();
        c.Date("rangeTo")->setDate(QDate(2010, 12, 22));
    });
    added = dialogs.add(nullptr, names);
    ASSERT_TRUE(added && added->size() == 3u);
    EXPECT_EQ((*added)[2].at->ToCivil(), (CivilTime{2010, 12, 22, 10, 0, 0}));

    // Editing keeps the entry's own time, however long the dialog was open, unless the
    // user changes it; a changed After delay counts from when the view adds the entry.
    press("ok", [this](const Controls&) { clock.Advance(20); });
    std::optional<ScheduleEntryRequest> edited = dialogs.edit(nullptr, names, inNinetySeconds);
    ASSERT_TRUE(edited && edited->at);
    EXPECT_EQ(edited->code, 10);
    EXPECT_EQ(edited->at->WholeSeconds(), kNow.AddSeconds(90).WholeSeconds());
    press("ok", [](const Controls& c) { c.Minutes()->setText(QStringLiteral("5")); });
    edited = dialogs.edit(nullptr, names, inNinetySeconds);
    ASSERT_TRUE(edited);
    EXPECT_FALSE(edited->at);
    EXPECT_EQ(std::make_tuple(edited->days, edited->hours, edited->minutes, edited->seconds),
              std::make_tuple(0, 0, 5, 10));
    clock.Set(kNow);
    press("ok", [](const Controls& c) {
        c.Kind("at")->click();
        c.Time("atTime")->setTime(QTime(18, 0, 0));
    });
    edited = dialogs.edit(nullptr, names, inNinetySeconds);
    ASSERT_TRUE(edited && edited->at);
    EXPECT_EQ(edited->at->ToCivil(), (CivilTime{2010, 12, 20, 18, 0, 0}));

    // Cancel gives nothing and writes nothing.
    const auto intsBefore = store.ints;
    const auto stringsBefore = store.strings;
    press("cancel", [](const Controls& c) { c.Skip(2)->setChecked(true); });
    EXPECT_FALSE(dialogs.add(nullptr, names));
    press("cancel");
    EXPECT_FALSE(dialogs.edit(nullptr, names, inNinetySeconds));
    EXPECT_EQ(store.ints, intsBefore);
    EXPECT_EQ(store.strings, stringsBefore);
}

// Play tries the file in the field, chosen a moment ago or stored; browsing opens in the
// field's folder, or in the home while the field names none that is there. Nothing is
// stored before OK.
TEST_F(DialogTest, PlayPlaysTheFileInTheFieldAndBrowsingOpensInItsFolderElseTheHome) {
    const TempFolder sounds;
    const QString browsed = QString::fromStdString(sounds.File("browsed.wav"));
    const QString home = QDir::homePath();
    struct Case {
        std::string stored;
        QString firstFolder;
    };
    const Case cases[] = {
        {"", home}, {"/gone/stored.wav", home}, {sounds.File("stored.wav"), QString::fromStdString(sounds.Path())}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        sound.played.clear();
        store.strings[{keys::kSettings, keys::kWavFile}] = c.stored;
        ScriptedDialog dialog(Services());
        Controls controls(dialog);
        dialog.show();
        QLineEdit* field = controls.Get<QLineEdit>("wavFile");
        EXPECT_EQ(field->text(), QString::fromStdString(c.stored));
        controls.Get<QPushButton>("play")->click();
        EXPECT_EQ(sound.played, c.stored.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.stored});

        dialog.browseAnswer = browsed;
        controls.Get<QPushButton>("browse")->click();
        EXPECT_EQ(field->text(), browsed);
        // A cancelled browse changes nothing; it opened where the last one chose.
        dialog.browseAnswer.reset();
        controls.Get<QPushButton>("browse")->click();
        EXPECT_EQ(field->text(), browsed);
        EXPECT_EQ(dialog.browsedIn, (std::vector<QString>{c.firstFolder, QString::fromStdString(sounds.Path())}));

        sound.played.clear();
        controls.Get<QPushButton>("play")->click();
        EXPECT_EQ(sound.played, std::vector<std::string>{browsed.toStdString()});
        EXPECT_EQ(StoredString(keys::kWavFile), c.stored);
    }
}

TEST_F(DialogTest, TheCurrentTimeLineFollowsTheClockEverySecond) {
    ScriptedDialog dialog(Services());
    Controls c(dialog);
    QLabel* line = c.Get<QLabel>("currentTime");
    dialog.show();
    EXPECT_EQ(line->text(), "");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !line->text().isEmpty(); }, 5000));
    EXPECT_EQ(line->text(), "Current Time : 12/20/2010 10:00:00 AM");
    clock.Advance(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return line->text().endsWith(QLatin1String("10:00:01 AM")); }, 5000));
    EXPECT_EQ(line->text(), "Current Time : 12/20/2010 10:00:01 AM");
}
