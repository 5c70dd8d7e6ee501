/*
 * Runs the daily actions host together with a real main frame and scheduler view, while clock,
 * power, wake timers and message boxes are fakes. A test first puts the daily file in place, then
 * calls Start, then drives the program by clock ticks or menu commands. Dialogs are modal, so the
 * callback that works one is registered with WhenOpen before the command that opens it, and has to
 * close it for the command to return. Results are read from the power calls, the live wake timers,
 * the boxes seen, the log and the file's bytes.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/DailyActionsHost.h"
#include "commands/CommandIds.h"
#include "daily/DailyCheck.h"
#include "daily/DlgDailyActions.h"
#include "daily/DlgHibernateAndResume.h"
#include "fakes/FakeFileSystem.h"
#include "fakes/FakePowerStatus.h"
#include "fakes/FakeServices.h"
#include "fakes/ScriptedMessageBoxes.h"
#include "frame/MainFrame.h"
#include "platform/linux/PosixFileSystem.h"
#include "schedule/ScheduleModel.h"
#include "schedule/SchedulerView.h"
#include "settings/AppSettings.h"
#include "shared/WhenOpen.h"

using namespace quillmere;
using namespace quillmere::test;

namespace fs = std::filesystem;

namespace {

// Compared whole with the box's text, so each character counts, the spacing after the full stop
// included.
const char kTestMessage[] =
    "Test For the Action Says this function might not work.Please Make sure MotherBoard Supports ACPI S4 State.";

// The program's daily part as the application wires it: the host made first (it loads
// the file), then the real frame and view, attached.
struct HostFixture : ::testing::Test, FakeServices {
    HostFixture() { settings.SetDisplayConfirmation(0); }
    // Takes the view down before the frame, whose bare pointer the view's callback holds. The host
    // is declared ahead of both and so goes after them, with the other members.
    ~HostFixture() override {
        view.reset();
        frame.reset();
    }

    // The daily file, the files pointer and the fakes' abilities are set before this call, because
    // the host reads the file while it is being made. To start again within one test, release
    // view, frame and host first: assigning a new host would otherwise destroy the old one while
    // the old frame and view are still attached to it.
    void Start() {
        host = std::make_unique<CDailyActionsHost>(
            CDailyActionsHost::Services{clock, dateTime, settings, files, &powerStatus});
        frame = std::make_unique<CMainFrame>(services, nullptr);
        // No countdowns: the actions go straight to the fakes.
        frame->SetConfirmationSwitch(0);
        CMainFrame* target = frame.get();
        view = std::make_unique<CSchedulerView>(
            nullptr, CSchedulerView::Services{clock, dateTime, settings, sound},
            [target](ActionCode code) { target->RunAction(code); }, CSchedulerView::Dialogs{});
        view->RegisterCommands(*frame);
        host->Attach(*frame, *view);
    }
    // The bytes are given as they should stand in the file, line ends included; the tests use
    // \r\n, \n and a bare \r.
    void WriteDailyFile(const std::string& bytes) const {
        TempFolder::Write(settings.GetDailyActionsFilePath(), bytes);
    }
    std::string Log() const { return TempFolder::Read(settings.GetLogFilePath()); }
    // The boxes that only told, with the daily actions' name.
    std::vector<MessageBoxRequest> DailyNotices() {
        // Gives a notice that is still queued in the event loop the chance to appear; without
        // these turns it would be missed, and a check that there is none would prove little.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        std::vector<MessageBoxRequest> notices;
        for (const ScriptedMessageBoxes::Seen& box : boxes.seen) {
            // Modal boxes are left out even if they warn about the daily actions: those answer
            // something the user did and are counted through Asked().
            if (!box.modal && box.request.objectName == QLatin1String("dailyWarning"))
                notices.push_back(box.request);
        }
        return notices;
    }

    // Handed to the host in Start, so a new value counts from the next Start on.
    const IFileSystem* files = nullptr;
    FakePowerStatus powerStatus;
    FakeSound sound;
    ScriptedMessageBoxes boxes;
    std::unique_ptr<CDailyActionsHost> host;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<CSchedulerView> view;
};

}  // namespace

TEST_F(HostFixture, ADueDailyActionFiresThroughTheFramesClock) {
    // The entry is due one second after the fake clock's opening time: the tick at 10:01:02 does
    // nothing, the one at 10:01:03 requests the stand by.
    WriteDailyFile("10:01:03 PM\r\nStandby Computer\tnightly\r\n");
    Start();
    frame->OnClockTick();  // 10:01:02 PM
    EXPECT_TRUE(power.calls.empty());
    clock.Advance(1);
    frame->OnClockTick();
    ASSERT_EQ(power.calls.size(), 1u);
    EXPECT_EQ(power.calls[0].kind, PowerKind::StandBy);
    EXPECT_NE(Log().find("Looking to execute daily action Standby Computer\n"), std::string::npos);
    // The Refresh command runs the check as well; the entry has fired for today.
    frame->RunCommand(cmd::kRefresh);
    EXPECT_EQ(power.calls.size(), 1u);
}

TEST_F(HostFixture, TheChecksWarningIsTheApplicationsBoxOverTheMainWindow) {
    WriteDailyFile("6:00:00 AM\r\nResume Computer\t\r\n");
    // Set before the first tick, since the warning comes from the check that this tick runs.
    wakeTimers.wakesFromSleep = false;
    Start();
    frame->OnClockTick();
    ASSERT_EQ(boxes.Asked().size(), 1u);
    const MessageBoxRequest box = boxes.Asked()[0];
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Will not be able to Resume Computer.\n")));
    EXPECT_EQ(box.title, "Quillmere");
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    EXPECT_EQ(box.owner, frame.get());
    EXPECT_EQ(Log().find("Message Displayed"), std::string::npos);
    // With no wake from sleep to count on, the check reports its arming for the resume entry as
    // off.
    EXPECT_FALSE(host->Check()->ResumeArming());
}

TEST_F(HostFixture, DailyActionsOpenOneDialogAndBringItForward) {
    WriteDailyFile("6:00:00 AM\r\nLogOff\tmorning\r\n");
    Start();
    EXPECT_TRUE(frame->CommandAction(cmd::kDailyActions)->isEnabled());
    int opened = 0;
    // Runs inside the modal loop that the command below has entered, so the dialog and the host's
    // pointer to it are both live here.
    WhenOpen<CDlgDailyActions>([&](CDlgDailyActions& dialog) {
        ++opened;
        EXPECT_EQ(host->OpenDialog(), &dialog);
        EXPECT_EQ(dialog.parentWidget(), frame.get());
        // A second start's request while it is open: no second dialog.
        host->OpenDailyActions();
        // The nested request has returned without a modal loop of its own; had it entered one, the
        // reject below would have to wait for that loop to end.
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
        int dialogs = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            dialogs += qobject_cast<CDlgDailyActions*>(window) && window->isVisible() ? 1 : 0;
        EXPECT_EQ(dialogs, 1);
        dialog.reject();
    });
    EXPECT_TRUE(frame->RunCommand(cmd::kDailyActions));
    EXPECT_EQ(opened, 1);
    // The host must forget the dialog once it has closed, or a later request would try to bring
    // forward one that is gone.
    EXPECT_EQ(host->OpenDialog(), nullptr);

    // The start with ":dailyaction" and a second start's request open it the same way.
    WhenOpen<CDlgDailyActions>([&](CDlgDailyActions& dialog) {
        ++opened;
        dialog.reject();
    });
    host->OpenDailyActions();
    EXPECT_EQ(opened, 2);
}

TEST_F(HostFixture, HibernateAndResumeTestsThenAsksThenArmsBeforeHibernating) {
    struct Case {
        const char* what;
        bool wakesFromHibernation;
        bool ok;
    };
    // The rows cover the three ways through the command: a passed wake test and OK arms the timer
    // and hibernates, a cancel leaves nothing armed, and a failed wake test does neither even
    // though OK is clicked.
    const Case cases[] = {
        {"ok", true, true},
        {"cancel", true, false},
        {"no wake from hibernation", false, true},
    };
    Start();
    QAction* command = frame->CommandAction(cmd::kHibernateAndResume);
    EXPECT_EQ(command->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh fakes and cleared lists for each row, as the counts below would otherwise include
        // the row before.
        wakeTimers = FakeWakeTimers();
        wakeTimers.wakesFromHibernation = c.wakesFromHibernation;
        power.calls.clear();
        boxes.seen.clear();
        std::vector<Moment> liveAtRequest;
        // Takes a copy of the live timers at the moment hibernation is requested. Looking after
        // the command has returned could not tell whether the timer was armed before or after the
        // request. It is set again in each round because it refers to that round's vector.
        power.duringRequest = [&](PowerKind) { liveAtRequest = wakeTimers.Live(); };

        // No row expects 99, so a dialog that never opens fails the comparison instead of passing
        // as zero boxes.
        std::size_t boxesBeforeDialog = 99;
        WhenOpen<CDlgHibernateAndResume>([&](CDlgHibernateAndResume& dialog) {
            boxesBeforeDialog = boxes.seen.size();
            EXPECT_EQ(dialog.parentWidget(), frame.get());
            dialog.findChild<QRadioButton*>(QStringLiteral("after"))->click();
            dialog.findChild<QLineEdit*>(QStringLiteral("hours"))->setText(QStringLiteral("1"));
            dialog.findChild<QLineEdit*>(QStringLiteral("minutes"))->setText(QStringLiteral("30"));
            dialog.findChild<QPushButton*>(QLatin1String(c.ok ? "ok" : "cancel"))->click();
        });
        EXPECT_TRUE(frame->RunCommand(cmd::kHibernateAndResume));

        // One hour and 30 minutes make 90 minutes. The fake clock is not advanced in this test, so
        // the time read here is the one the dialog counted from.
        const Moment wake = clock.Now().AddSeconds(90 * 60);
        if (!c.wakesFromHibernation) {
            // One box already seen when the dialog opens shows that the failed wake test is told
            // before the user is asked for a time.
            EXPECT_EQ(boxesBeforeDialog, 1u);
            ASSERT_EQ(boxes.AskedTexts(), (std::vector<QString>{kTestMessage}));
            EXPECT_EQ(boxes.Asked()[0].icon, QMessageBox::Information);
            EXPECT_TRUE(wakeTimers.armed.empty());
            EXPECT_TRUE(power.calls.empty());
            continue;
        }
        EXPECT_EQ(boxesBeforeDialog, 0u);
        if (!c.ok) {
            // Only the test timer, cancelled at once.
            EXPECT_EQ(wakeTimers.armed.size(), 1u);
            EXPECT_TRUE(wakeTimers.Live().empty());
            EXPECT_TRUE(power.calls.empty());
            continue;
        }
        ASSERT_EQ(power.calls.size(), 1u);
        EXPECT_EQ(power.calls[0].kind, PowerKind::Hibernate);
        // Exactly one timer is live at the request: the wake is armed, and the one used for
        // testing is already cancelled.
        EXPECT_EQ(liveAtRequest, std::vector<Moment>{wake});
    }
}

// Written under another locale: the entry is kept for its own, the log says so once, no
// box is shown, and a change made in the dialog writes it back unchanged.
TEST_F(HostFixture, AnEntryOfAnotherLocaleIsLoggedAndKeptThroughAChange) {
    // One entry takes two lines, the time and then the action with its note, so this single entry
    // is logged as 2 lines. It ends its lines with a bare \r and the readable entry with \n, so
    // the comparison at the end also shows that line ends are not rewritten.
    const std::string other = "22:30:00\rStandby Computer\tspät\r";
    WriteDailyFile(other + "6:00:00 AM\nLogOff\tmorning\n");
    Start();
    EXPECT_TRUE(DailyNotices().empty());
    EXPECT_NE(Log().find(" Quillmere_Daily_Actions.txt: 2 lines could not be read and are kept unchanged\r\n"),
              std::string::npos)
        << Log();
    WhenOpen<CDlgDailyActions>([&](CDlgDailyActions& dialog) {
        auto* rows = dialog.findChild<QTreeWidget*>(QStringLiteral("dailyList"));
        ASSERT_EQ(rows->topLevelItemCount(), 1);
        rows->setCurrentItem(rows->topLevelItem(0));
        // Queued before the click, because deleting asks for confirmation and the scripted box
        // needs its answer ready.
        boxes.Reply(QMessageBox::Yes);
        dialog.findChild<QPushButton*>(QStringLiteral("delete"))->click();
        dialog.reject();
    });
    EXPECT_TRUE(frame->RunCommand(cmd::kDailyActions));
    EXPECT_EQ(TempFolder::Read(settings.GetDailyActionsFilePath()), other);
}

// A folder, a FIFO, a link loop or an unreadable file where the daily actions belong: the
// start says so once, in a box over the main window and in the log; the dialog then takes
// no change and says why, and what stands in the file's place is left as it was.
TEST_F(HostFixture, ADailyFileThatCannotBeReadIsToldAtTheStartAndNeverWrittenOver) {
    const CPosixFileSystem posix;
    FakeFileSystem refusing;  // refuses even root, who reads a file of mode 000
    refusing.readError = std::make_error_code(std::errc::permission_denied);
    const std::string path = settings.GetDailyActionsFilePath();
    const std::string stored = "6:00:00 AM\r\nLogOff\tmorning\r\n";
    // Each row lays its obstacle with make, picks through files who reads it, and checks with
    // leftAlone that it is still there at the end.
    struct Case {
        const char* name;
        std::function<void()> make;
        const IFileSystem* files;
        const char* reason;
        std::function<bool()> leftAlone;
    };
    const Case cases[] = {
        {"folder", [&] { fs::create_directory(path); }, &posix, "It is not a regular file.",
         [&] { return fs::is_directory(path); }},
        {"fifo", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, &posix, "It is not a regular file.",
         [&] { return fs::status(path).type() == fs::file_type::fifo; }},
        {"link loop",
         [&] {
             // The two links point at each other, so following either never reaches a file. The
             // check below therefore reads the link itself and does not follow it.
             fs::create_symlink(path + ".other", path);
             fs::create_symlink(path, path + ".other");
         },
         &posix, "Too many levels of symbolic links.",
         [&] { return fs::read_symlink(path) == fs::path(path + ".other"); }},
        {"unreadable", [&] { WriteDailyFile(stored); }, &refusing, "Permission denied.",
         [&] { return TempFolder::Read(path) == stored; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.reset();
        frame.reset();
        host.reset();
        boxes.seen.clear();
        // Clears what the row before left, as neither a folder nor a FIFO could be created over
        // it.
        fs::remove_all(path);
        fs::remove_all(path + ".other");
        c.make();
        files = c.files;
        Start();
        const std::vector<MessageBoxRequest> notices = DailyNotices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].owner, frame.get());
        EXPECT_EQ(notices[0].icon, QMessageBox::Warning);
        EXPECT_EQ(notices[0].text, QStringLiteral("The daily actions could not be read from\n") +
                                       QString::fromStdString(path) + QLatin1Char('\n') + QLatin1String(c.reason) +
                                       QStringLiteral("\nThe file is left as it is: changes to the daily actions are "
                                                      "not saved to it while Quillmere runs."));

        WhenOpen<CDlgDailyActions>([&](CDlgDailyActions& dialog) {
            dialog.findChild<QComboBox*>(QStringLiteral("actionChoice"))->setCurrentText(QStringLiteral("LogOff"));
            dialog.findChild<QPushButton*>(QStringLiteral("add"))->click();
            EXPECT_EQ(dialog.findChild<QTreeWidget*>(QStringLiteral("dailyList"))->topLevelItemCount(), 0);
            dialog.reject();
        });
        EXPECT_TRUE(frame->RunCommand(cmd::kDailyActions));
        ASSERT_EQ(boxes.Asked().size(), 1u);
        EXPECT_EQ(boxes.Asked()[0].icon, QMessageBox::Warning);
        EXPECT_TRUE(boxes.Asked()[0].text.contains(
            QStringLiteral("No change made here is in effect or saved while Quillmere cannot read the file.")))
            << boxes.Asked()[0].text.toStdString();
        // The refused entry must be missing from the table in memory as well as from the list, or
        // it could fire without ever having been saved.
        EXPECT_TRUE(settings.DailyActionTable().Empty());
        // The event loop is turned again here, after the dialog was used, so a repeated notice
        // would be counted.
        EXPECT_EQ(DailyNotices().size(), 1u) << "told again";
        EXPECT_TRUE(c.leftAlone());
    }
    const std::string log = Log();
    // The log is not emptied between the rows, so one line from each of the four starts adds up to
    // 4; a start that logged twice would make it 5.
    std::size_t told = 0;
    for (auto at = log.find("Quillmere_Daily_Actions.txt could not be read ("); at != std::string::npos;
         at = log.find("Quillmere_Daily_Actions.txt could not be read (", at + 1))
        ++told;
    EXPECT_EQ(told, 4u);
    EXPECT_NE(log.find(" Quillmere_Daily_Actions.txt could not be read (Permission denied); it is left as it is\r\n"),
              std::string::npos)
        << log;
    fs::remove_all(path);
    fs::remove_all(path + ".other");
}

// Deleting the daily "Resume Computer" cancels its wake timers at once, and one added is
// armed as it is added, before any refresh.
TEST_F(HostFixture, TheDailyListsChangesArmAndDisarmTheWakeTimersAtOnce) {
    WriteDailyFile("6:00:00 AM\r\nResume Computer\t\r\n10:30:00 PM\r\nLogOff\t\r\n");
    Start();
    frame->OnClockTick();
    const auto at = [](int day, int hour) { return Moment::FromCivil(2010, 12, day, hour, 0, 0); };
    // Two mornings are armed ahead, 17 and 18 December at 6:00. The LogOff entry gets no timer,
    // since only a resume has to wake the computer.
    ASSERT_EQ(wakeTimers.Live(), (std::vector<Moment>{at(17, 6), at(18, 6)}));

    // Guards the expectations inside the callback: if the dialog never opened, they would be
    // skipped without a failure.
    bool opened = false;
    WhenOpen<CDlgDailyActions>([&](CDlgDailyActions& dialog) {
        opened = true;
        auto* rows = dialog.findChild<QTreeWidget*>(QStringLiteral("dailyList"));
        for (int row = 0; row < rows->topLevelItemCount(); ++row) {
            // The row is found by its action's text, so the test does not depend on how the list
            // is sorted.
            if (rows->topLevelItem(row)->text(1) == QLatin1String("Resume Computer"))
                rows->setCurrentItem(rows->topLevelItem(row));
        }
        boxes.Reply(QMessageBox::Yes);
        dialog.findChild<QPushButton*>(QStringLiteral("delete"))->click();
        // Checked with the dialog still open and no clock tick in between, so the change itself
        // must have cancelled the timers.
        EXPECT_TRUE(wakeTimers.Live().empty());

        dialog.findChild<QComboBox*>(QStringLiteral("actionChoice"))->setCurrentText(QStringLiteral("Resume Computer"));
        dialog.findChild<QTimeEdit*>(QStringLiteral("timeOfDay"))->setTime(QTime(7, 0, 0));
        dialog.findChild<QPushButton*>(QStringLiteral("add"))->click();
        // Both days move with the new entry, from 6:00 to 7:00, and nothing of the deleted one
        // comes back.
        EXPECT_EQ(wakeTimers.Live(), (std::vector<Moment>{at(17, 7), at(18, 7)}));
        dialog.reject();
    });
    EXPECT_TRUE(frame->RunCommand(cmd::kDailyActions));
    EXPECT_TRUE(opened);
}
