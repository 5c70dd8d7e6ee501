// The daily actions dialog on the offscreen platform: its controls reach
// CDailyActionsController, whose own tests hold what Add and Delete do, and it draws what
// it is told.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "daily/DailyAction.h"
#include "daily/DailyActionsFile.h"
#include "daily/DlgDailyActions.h"
#include "fakes/DailyTableRows.h"
#include "fakes/FakeFileSystem.h"
#include "fakes/FakeServices.h"
#include "fakes/ScriptedMessageBoxes.h"
#include "settings/StringTable.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

using namespace quillmere;
using namespace quillmere::test;

namespace {

const char kNoAction[] = "Please Select Action to be performed Daily from the ComboBox to continue.";
const char kNoRow[] = "Please Select Daily Action from above List to Delete and then press the Delete Button again.";
const char kQuestion[] = "Are you sure you wish to delete the selected daily action?";

struct DailyDialogFixture : ::testing::Test, FakeServices {
    ~DailyDialogFixture() override { dialog.reset(); }

    std::string Path() const { return settings.GetDailyActionsFilePath(); }
    std::string Bytes() const { return TempFolder::Read(Path()); }
    // The file as the program finds it at its start.
    void WriteFile(const std::string& bytes) {
        TempFolder::Write(Path(), bytes);
        file.LoadDailyActions(settings.DailyActionTable());
    }

    CDlgDailyActions& Open() {
        dialog = std::make_unique<CDlgDailyActions>(CDlgDailyActions::Services{settings, file, clock, dateTime});
        dialog->show();
        return *dialog;
    }

    template <typename T>
    T* Get(const char* name) const {
        T* w = dialog->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QComboBox* Choice() const { return Get<QComboBox>("actionChoice"); }
    QTimeEdit* Time() const { return Get<QTimeEdit>("timeOfDay"); }
    QLineEdit* Comment() const { return Get<QLineEdit>("comment"); }
    QTreeWidget* List() const { return Get<QTreeWidget>("dailyList"); }
    void Add() const { Get<QPushButton>("add")->click(); }
    void Delete() const { Get<QPushButton>("delete")->click(); }
    void Choose(const char* name, const QTime& time, const char* comment) const {
        Choice()->setCurrentText(QLatin1String(name));
        Time()->setTime(time);
        Comment()->setText(QLatin1String(comment));
    }

    // Each row's four cells, joined by '|'.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int row = 0; row < List()->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = List()->topLevelItem(row);
            QStringList cells;
            for (int column = 0; column < 4; ++column)
                cells << item->text(column);
            rows.push_back(cells.join(QLatin1Char('|')).toStdString());
        }
        return rows;
    }
    std::vector<std::string> TableRows() const { return DailyTableRows(settings.DailyActionTable()); }

    FakeFileSystem files;
    CDailyActionsFile file{settings.GetDailyActionsFilePath(), dateTime, &files};
    ScriptedMessageBoxes boxes;
    std::unique_ptr<CDlgDailyActions> dialog;
};

}  // namespace

TEST_F(DailyDialogFixture, OpensOnTheTablesRowsWithNothingChosen) {
    WriteFile("6:00:00 AM\r\nLogOff\tmorning\r\n10:30:00 PM\r\nShutdown Computer\t\r\n11:00:00 AM\r\nx\r\n");
    CDlgDailyActions& d = Open();
    EXPECT_EQ(d.windowTitle(), "Quillmere : Add, View or Delete Daily Actions");
    EXPECT_EQ(d.parentWidget(), nullptr);
    EXPECT_FALSE(d.windowIcon().isNull());

    QStringList names;
    for (int i = 0; i < Choice()->count(); ++i)
        names << Choice()->itemText(i);
    EXPECT_EQ(names.join(QLatin1Char(',')),
              "Hibernate Computer,LogOff,LogOff (Brute),Restart Computer,Power Monitor On,Restart Computer (Brute),"
              "Close Browsers,Close All IE Windows,Start Default ScreenSaver,Stop ScreenSaver,Power Monitor Off,"
              "Resume Computer,Shutdown Computer,Standby Computer,Shutdown Computer (Brute)");
    EXPECT_EQ(Choice()->currentIndex(), -1);
    EXPECT_FALSE(Choice()->isEditable());
    EXPECT_EQ(Time()->time(), QTime(22, 1, 2));
    EXPECT_TRUE(Comment()->text().isEmpty());
    EXPECT_EQ(d.focusWidget(), Choice());

    // Only the two buttons: Enter adds, Esc and the close box close.
    QStringList buttons;
    for (const QPushButton* button : d.findChildren<QPushButton*>())
        buttons << button->text() + (button->isDefault() ? QStringLiteral("*") : QString());
    EXPECT_EQ(buttons.join(QLatin1Char(',')), "&Add Action*,&Delete Action");

    QTreeWidget* list = List();
    const char* headings[] = {"Sr No", "Action", "Time", "Comment"};
    const int widths[] = {50, 200, 200, 200};
    ASSERT_EQ(list->columnCount(), 4);
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(list->headerItem()->text(column), QLatin1String(headings[column]));
        EXPECT_EQ(list->header()->sectionSize(column), widths[column]);
    }
    EXPECT_EQ(list->header()->defaultAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    // A value without a TAB has no name: its whole text is the comment.
    EXPECT_EQ(Rows(), TableRows());
    EXPECT_EQ(Rows().size(), 3u);
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        EXPECT_FALSE(list->topLevelItem(row)->icon(0).isNull());

    QLineEdit* now = Get<QLineEdit>("timeNow");
    EXPECT_TRUE(now->isReadOnly());
    EXPECT_TRUE(now->text().isEmpty());
}

TEST_F(DailyDialogFixture, AddNeedsAChosenAction) {
    CDlgDailyActions& d = Open();
    Comment()->setText(QStringLiteral("kept"));
    // Enter in the comment presses the default button.
    QTest::keyClick(Comment(), Qt::Key_Return);
    ASSERT_EQ(boxes.Asked().size(), 1u);
    const MessageBoxRequest box = boxes.Asked()[0];
    EXPECT_EQ(box.text, kNoAction);
    EXPECT_EQ(box.title, "Quillmere");
    EXPECT_EQ(box.icon, QMessageBox::Information);
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    EXPECT_EQ(box.owner, &d);
    EXPECT_EQ(d.focusWidget(), Choice());
    EXPECT_EQ(Comment()->text(), "kept");
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(std::filesystem::exists(Path()));
    EXPECT_TRUE(d.isVisible());
}

TEST_F(DailyDialogFixture, AddAppendsARowSavesAndStartsAfresh) {
    WriteFile("6:00:00 AM\r\nLogOff\tmorning\r\n");
    CDlgDailyActions& d = Open();
    Comment()->setFocus();
    Choose("Standby Computer", QTime(22, 30, 0), "  every night  ");
    clock.Advance(65);
    Add();
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_EQ(Rows(),
              (std::vector<std::string>{"1|LogOff|6:00:00 AM|morning", "2|Standby Computer|10:30:00 PM|every night"}));
    EXPECT_EQ(Bytes(), "6:00:00 AM\r\nLogOff\tmorning\r\n10:30:00 PM\r\nStandby Computer\tevery night\r\n");
    EXPECT_EQ(settings.DailyActionTable().Lookup("10:30:00 PM"), "Standby Computer\tevery night");
    // Ready for the next one, at the time it is now.
    EXPECT_EQ(Choice()->currentIndex(), -1);
    EXPECT_TRUE(Comment()->text().isEmpty());
    EXPECT_EQ(Time()->time(), QTime(22, 2, 7));
    EXPECT_EQ(d.focusWidget(), Choice());
}

TEST_F(DailyDialogFixture, DeleteAsksAboutTheSelectedRowAndRenumbers) {
    WriteFile("1:00:00 AM\r\nLogOff\ta\r\n2:00:00 AM\r\nLogOff\tb\r\n3:00:00 AM\r\nLogOff\tc\r\n");
    CDlgDailyActions& d = Open();
    const std::vector<std::string> before = Rows();
    ASSERT_EQ(before.size(), 3u);

    Delete();
    EXPECT_EQ(boxes.AskedTexts(), (std::vector<QString>{kNoRow}));
    EXPECT_EQ(boxes.Asked()[0].icon, QMessageBox::Information);

    List()->setCurrentItem(List()->topLevelItem(0));
    const QString removed = List()->topLevelItem(0)->text(2);
    boxes.Reply(QMessageBox::No);
    Delete();
    ASSERT_EQ(boxes.Asked().size(), 2u);
    const MessageBoxRequest question = boxes.Asked()[1];
    EXPECT_EQ(question.text, kQuestion);
    EXPECT_EQ(question.icon, QMessageBox::Question);
    EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(Rows(), before);

    boxes.Reply(QMessageBox::Yes);
    Delete();
    EXPECT_EQ(Rows(), TableRows());
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Rows()[0].substr(0, 2), "1|");
    EXPECT_EQ(Rows()[1].substr(0, 2), "2|");
    EXPECT_EQ(Bytes().find(removed.toStdString()), std::string::npos);
    EXPECT_FALSE(settings.DailyActionTable().Lookup(removed.toStdString()));
    EXPECT_EQ(d.focusWidget(), List());
}

// A change the file did not take is not in effect: the user is told, and the list shows
// what the daily check will run.
TEST_F(DailyDialogFixture, AChangeThatCannotBeSavedIsToldAndUndone) {
    WriteFile("1:00:00 AM\r\nLogOff\ta\r\n");
    CDlgDailyActions& d = Open();
    files.writeError = std::make_error_code(std::errc::no_space_on_device);
    Choose("Standby Computer", QTime(3, 0, 0), "late");
    Add();
    ASSERT_EQ(boxes.Asked().size(), 1u);
    const MessageBoxRequest box = boxes.Asked()[0];
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(box.owner, &d);
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("The daily actions could not be saved to\n") +
                                    QString::fromStdString(Path()) + QLatin1Char('\n')))
        << box.text.toStdString();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1|LogOff|1:00:00 AM|a"}));
    EXPECT_EQ(Bytes(), "1:00:00 AM\r\nLogOff\ta\r\n");
    // The choices stay for another try.
    EXPECT_EQ(Choice()->currentText(), "Standby Computer");
    EXPECT_EQ(Comment()->text(), "late");

    List()->setCurrentItem(List()->topLevelItem(0));
    boxes.Reply(QMessageBox::Yes);
    Delete();
    EXPECT_EQ(boxes.Asked().back().icon, QMessageBox::Warning);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1|LogOff|1:00:00 AM|a"}));
}

TEST_F(DailyDialogFixture, TimeNowFollowsTheClockEverySecond) {
    Open();
    QLineEdit* now = Get<QLineEdit>("timeNow");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !now->text().isEmpty(); }, 5000));
    EXPECT_EQ(now->text(), "12/17/2010 10:01:02 PM");
    clock.Advance(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return now->text().endsWith(QLatin1String("10:01:03 PM")); }, 5000));
}

TEST_F(DailyDialogFixture, EscCloses) {
    CDlgDailyActions& d = Open();
    QTest::keyClick(Comment(), Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(boxes.seen.empty());
}

TEST_F(DailyDialogFixture, ThePointerRestingOnARowSelectsIt) {
    WriteFile("1:00:00 AM\r\nLogOff\ta\r\n2:00:00 AM\r\nLogOff\tb\r\n");
    CDlgDailyActions& d = Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QTreeWidget* list = List();
    const QPoint second = list->visualItemRect(list->topLevelItem(1)).center();
    QTest::mouseMove(list->viewport(), second);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(list->selectedItems().value(0), list->topLevelItem(1), 3000);

    // Not while a question is open: the answer is about the row selected when it was asked.
    const QPoint first = list->visualItemRect(list->topLevelItem(0)).center();
    QTest::mouseMove(list->viewport(), first);
    boxes.Reply(QMessageBox::No, CDlgDailyActions::kHoverSelectMs + 300);
    Delete();
    EXPECT_EQ(list->selectedItems().value(0), list->topLevelItem(1));
    // A whole cell's text shows as its tip.
    EXPECT_FALSE(list->topLevelItem(0)->text(3).isEmpty());
    EXPECT_EQ(list->topLevelItem(0)->toolTip(3), list->topLevelItem(0)->text(3));
}
