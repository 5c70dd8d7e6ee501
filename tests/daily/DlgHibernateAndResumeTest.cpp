#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "daily/DlgHibernateAndResume.h"
#include "fakes/FakePowerStatus.h"
#include "fakes/FakeServices.h"
#include "fakes/ScriptedMessageBoxes.h"
#include "settings/SettingsKeys.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

using namespace quillmere;
using namespace quillmere::test;

namespace {

const char kMains[] = "Note : Computer is Connected to Electricity which is required for Resume Operation to Work.";
const char kBattery[] =
    "Note : Computer is Battery Powered. Resume Operation Might Require Connection with Electricity to Work.";
const char kUnknown[] =
    "Note : Power Status Unknown. Resume Operation Might Require Connection with Electricity to Work.";

struct HibernateDialogFixture : ::testing::Test, FakeServices {
    ~HibernateDialogFixture() override { dialog.reset(); }

    CDlgHibernateAndResume& Open(int tickMs = 1000) {
        dialog = std::make_unique<CDlgHibernateAndResume>(
            CDlgHibernateAndResume::Services{settings, clock, powerStatus}, nullptr, tickMs);
        dialog->show();
        return *dialog;
    }

    template <typename T>
    T* Get(const char* name) const {
        T* w = dialog->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QLineEdit* Hours() const { return Get<QLineEdit>("hours"); }
    QLineEdit* Minutes() const { return Get<QLineEdit>("minutes"); }
    QDateEdit* Date() const { return Get<QDateEdit>("date"); }
    QTimeEdit* Time() const { return Get<QTimeEdit>("time"); }
    QString Note() const { return Get<QLabel>("powerNote")->text(); }
    void Ok() const { Get<QPushButton>("ok")->click(); }
    bool Saved() const { return store.ints.count({keys::kSettings, keys::kResumeOption}) != 0; }
    int Stored(const char* key) const { return store.ints.at({keys::kSettings, key}); }

    FakePowerStatus powerStatus;
    ScriptedMessageBoxes boxes;
    std::unique_ptr<CDlgHibernateAndResume> dialog;
};

}  // namespace

TEST_F(HibernateDialogFixture, OpensOnTheStoredChoiceAtTheCurrentTime) {
    {
        CDlgHibernateAndResume& d = Open();
        EXPECT_EQ(d.windowTitle(), "Quillmere - Hibernate and WakeUp");
        EXPECT_FALSE(d.windowIcon().isNull());
        EXPECT_TRUE(Get<QRadioButton>("after")->isChecked());
        EXPECT_EQ(Hours()->text(), "0");
        EXPECT_EQ(Minutes()->text(), "1");
        EXPECT_EQ(Date()->date(), QDate(2010, 12, 17));
        EXPECT_EQ(Time()->time(), QTime(22, 1, 2));
        EXPECT_EQ(Note(), kMains);
        EXPECT_TRUE(Get<QPushButton>("ok")->isDefault());
    }
    settings.SetResumeOption(1);
    settings.SetResumeHours(5);
    settings.SetResumeMins(30);
    Open();
    EXPECT_TRUE(Get<QRadioButton>("at")->isChecked());
    EXPECT_EQ(Hours()->text(), "5");
    EXPECT_EQ(Minutes()->text(), "30");
    // Every field stays open to change, whichever way is chosen.
    for (const char* name : {"hours", "minutes", "hoursSpin", "minutesSpin", "date", "time"})
        EXPECT_TRUE(Get<QWidget>(name)->isEnabled()) << name;
}

TEST_F(HibernateDialogFixture, AFieldThatDoesNotReadKeepsTheDialogOpen) {
    struct Case {
        const char* hours;
        const char* minutes;
        const char* message;
        const char* focus;
    };
    const Case cases[] = {
        {"0", "60", "Enter an integer between 0 and 59.", "minutes"},
        {"0", "-1", "Enter an integer between 0 and 59.", "minutes"},
        {"x", "1", "Enter an integer.", "hours"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        boxes.seen.clear();
        CDlgHibernateAndResume& d = Open();
        Hours()->setText(QLatin1String(c.hours));
        Minutes()->setText(QLatin1String(c.minutes));
        Ok();
        ASSERT_EQ(boxes.Asked().size(), 1u);
        const MessageBoxRequest box = boxes.Asked()[0];
        EXPECT_EQ(box.text, QLatin1String(c.message));
        EXPECT_EQ(box.title, "Quillmere");
        EXPECT_EQ(box.icon, QMessageBox::Information);
        EXPECT_EQ(box.owner, &d);
        EXPECT_EQ(d.focusWidget(), Get<QLineEdit>(c.focus));
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.result(), 0);
        EXPECT_FALSE(Saved());
    }
}

TEST_F(HibernateDialogFixture, OkGivesTheWakeTimeAndKeepsTheChoice) {
    struct Case {
        const char* what;
        const char* option;
        const char* hours;
        const char* minutes;
        QDate date;
        QTime time;
        std::optional<Moment> wake;  // none: refused as past
    };
    const Moment now = clock.Now();
    const Case cases[] = {
        {"after", "after", "2", "5", QDate(2000, 1, 1), QTime(1, 0), now.AddSeconds(2 * 3600 + 5 * 60)},
        {"after, negative hours", "after", "-1", "0", QDate(2000, 1, 1), QTime(1, 0), now.AddSeconds(-3600)},
        {"at this second", "at", "3", "4", QDate(2010, 12, 17), QTime(22, 1, 2), now},
        {"at tomorrow", "at", "0", "1", QDate(2010, 12, 18), QTime(6, 0, 0), Moment::FromCivil(2010, 12, 18, 6, 0, 0)},
        {"at one second ago", "at", "0", "1", QDate(2010, 12, 17), QTime(22, 1, 1), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.ints.clear();
        boxes.seen.clear();
        CDlgHibernateAndResume& d = Open();
        Get<QRadioButton>(c.option)->click();
        Hours()->setText(QLatin1String(c.hours));
        Minutes()->setText(QLatin1String(c.minutes));
        Date()->setDate(c.date);
        Time()->setTime(c.time);
        Ok();
        if (!c.wake) {
            EXPECT_EQ(boxes.AskedTexts(), (std::vector<QString>{"Please selected Date/Time in Future to Continue."}));
            EXPECT_EQ(boxes.Asked()[0].icon, QMessageBox::Information);
            EXPECT_TRUE(d.isVisible());
            EXPECT_FALSE(Saved());
            continue;
        }
        EXPECT_TRUE(boxes.seen.empty());
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.WakeTime(), c.wake);
        EXPECT_EQ(Stored(keys::kResumeOption), std::string(c.option) == "at" ? 1 : 0);
        EXPECT_EQ(Stored(keys::kResumeHours), std::stoi(c.hours));
        EXPECT_EQ(Stored(keys::kResumeMins), std::stoi(c.minutes));
    }
}

TEST_F(HibernateDialogFixture, CancelKeepsNothing) {
    CDlgHibernateAndResume& d = Open();
    Get<QRadioButton>("at")->click();
    Hours()->setText(QStringLiteral("4"));
    Get<QPushButton>("cancel")->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(d.WakeTime());
    EXPECT_TRUE(store.ints.empty());
}

TEST_F(HibernateDialogFixture, TheArrowsStepTheFieldsWithinTheirRange) {
    Open();
    Minutes()->setText(QStringLiteral("58"));
    QToolButton* up = Get<QToolButton>("minutesSpinUp");
    up->click();
    up->click();
    EXPECT_EQ(Minutes()->text(), "59");
    QTest::keyClick(Hours(), Qt::Key_Up);
    QTest::keyClick(Hours(), Qt::Key_Up);
    QTest::keyClick(Hours(), Qt::Key_Down);
    EXPECT_EQ(Hours()->text(), "1");
    Hours()->setText(QStringLiteral("junk"));
    Get<QToolButton>("hoursSpinDown")->click();
    EXPECT_EQ(Hours()->text(), "0");
}

TEST_F(HibernateDialogFixture, TheNoteFollowsThePowerStatus) {
    powerStatus.acLineStatus = 0;
    Open(20);
    EXPECT_EQ(Note(), kBattery);
    powerStatus.acLineStatus = 1;
    EXPECT_TRUE(QTest::qWaitFor([&] { return Note() == kMains; }, 2000));
    powerStatus.answers = false;
    EXPECT_TRUE(QTest::qWaitFor([&] { return Note() == kUnknown; }, 2000));
    powerStatus.answers = true;
    powerStatus.acLineStatus = 9;
    EXPECT_TRUE(QTest::qWaitFor([&] { return Note().isEmpty(); }, 2000));
}

// At the real tick, too, the note catches up within the second.
TEST_F(HibernateDialogFixture, TheNoteChangesWithinASecond) {
    powerStatus.acLineStatus = 0;
    Open();
    powerStatus.acLineStatus = 1;
    EXPECT_TRUE(QTest::qWaitFor([&] { return Note() == kMains; }, 1800));
}
