#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QLabel>
#include <QLocale>
#include <filesystem>

#include "ViewWorld.h"
#include "commands/CommandIds.h"
#include "fakes/FakeFileSystem.h"
#include "platform/linux/LinuxDateTimeText.h"
#include "platform/linux/PosixFileSystem.h"

using namespace quillmere;
using namespace quillmere::test;

namespace fs = std::filesystem;

namespace {

ScheduleEntryRequest InHours(ActionCode code, int hours) {
    ScheduleEntryRequest entry;
    entry.code = code;
    entry.hours = hours;
    return entry;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The line above the rows that says they are not saved; empty while it is hidden.
QString UnsavedNotice(const CSchedulerView& view) {
    const auto* notice = view.findChild<QLabel*>(QStringLiteral("unsavedNotice"));
    return notice && !notice->isHidden() ? notice->text() : QString();
}

}  // namespace

// A full disk: each entry is accepted and kept, the first failure of a run is told in a
// box with the system's reason, and until a save succeeds the list says plainly that it
// is not saved; every change and the end try again, and the end's failure is logged and
// printed on standard error.
TEST_F(ViewWorld, AFailedSaveIsToldAndTheListSaysItIsNotSavedUntilASaveSucceeds) {
    FakeFileSystem disk;
    disk.writeError = std::make_error_code(std::errc::no_space_on_device);
    files = &disk;
    MakeView();
    addAnswers = {std::vector{InHours(action::Restart, 1)}, std::vector{InHours(action::StandBy, 2)},
                  std::vector{InHours(action::Hibernate, 3)}};

    ASSERT_TRUE(frame->RunCommand(cmd::kNewScheduledAction));
    std::vector<QString> warnings = TakeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].contains(QString::fromStdString(FilePath()))) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("No space left on device."))) << warnings[0].toStdString();
    // Views made after the failure show the notice as they come.
    ASSERT_NE(view->ReportView(), nullptr);
    EXPECT_EQ(UnsavedNotice(*view), QStringLiteral("Not saved: Actions.txt could not be written (No space left on "
                                                   "device). Every change, and the end of Quillmere, tries again."));
    ASSERT_TRUE(frame->RunCommand(cmd::kNewScheduledAction));
    EXPECT_TRUE(TakeWarnings().empty());
    EXPECT_FALSE(UnsavedNotice(*view).isEmpty());
    EXPECT_EQ(Codes(), (std::vector<ActionCode>{action::Restart, action::StandBy}));
    EXPECT_EQ(disk.writes, 2);
    EXPECT_EQ(Count(LogBytes(), "Actions.txt could not be saved (No space left on device)\r\n"), 1u);
    EXPECT_FALSE(fs::exists(FilePath()));

    // Room again: the next change saves everything and the notice goes; a new failure is
    // a new box and a new notice.
    disk.writeError.clear();
    boxes.Reply(QMessageBox::Yes);
    ASSERT_TRUE(frame->RunCommand(cmd::kDeleteAction));
    EXPECT_EQ(FileBytes(), Line(action::Restart, TimeIn(3600)));
    EXPECT_TRUE(UnsavedNotice(*view).isEmpty());
    disk.writeError = std::make_error_code(std::errc::read_only_file_system);
    ASSERT_TRUE(frame->RunCommand(cmd::kNewScheduledAction));
    EXPECT_EQ(TakeWarnings().size(), 1u);
    EXPECT_TRUE(UnsavedNotice(*view).contains(QStringLiteral("(Read-only file system)")));

    // At the end nobody is left to answer a box: the log and standard error say what is
    // lost, once, and the end's own saves are more tries.
    ::testing::internal::CaptureStderr();
    frame->Close();
    EXPECT_FALSE(view->SaveSchedule());
    EXPECT_FALSE(view->SaveSchedule());
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "Quillmere: the scheduled actions could not be saved to " + FilePath() +
                           " (Read-only file system); the changes that could not be saved are lost.\n");
    EXPECT_EQ(Count(LogBytes(), "Actions.txt could not be saved (Read-only file system)\r\n"), 2u);
    EXPECT_TRUE(TakeWarnings().empty());
    disk.writeError.clear();
    view.reset();
    EXPECT_EQ(FileBytes(), Line(action::Restart, TimeIn(3600)) + Line(action::Hibernate, TimeIn(3 * 3600)));
}

TEST_F(ViewWorld, AFirstFailureAtTheEndIsLoggedAndPrintedWithoutABox) {
    FakeFileSystem disk;
    disk.writeError = std::make_error_code(std::errc::no_space_on_device);
    files = &disk;
    MakeView();
    view->List().AddScheduledAction(action::Restart, 0, 1, 0, 0, true);
    ::testing::internal::CaptureStderr();
    frame->Close();
    EXPECT_FALSE(view->SaveSchedule());
    EXPECT_TRUE(TakeWarnings().empty());
    view.reset();
    EXPECT_EQ(Count(::testing::internal::GetCapturedStderr(),
                    " (No space left on device); the changes that could "
                    "not be saved are lost.\n"),
              1u);
    EXPECT_EQ(disk.writes, 2);
    EXPECT_EQ(Count(LogBytes(), "Actions.txt could not be saved (No space left on device)\r\n"), 1u);
}

// The user's Exit when the save fails: a box says so, and whether changes are lost, and
// the program waits for it; the end's save then logs and prints it.
TEST_F(ViewWorld, TheUsersExitSaysWhatCouldNotBeSavedIsLost) {
    FakeFileSystem disk;
    files = &disk;
    for (const bool lost : {true, false}) {
        SCOPED_TRACE(lost ? "changes lost" : "nothing lost");
        disk.writeError.clear();
        MakeView();
        addAnswers = {std::vector{InHours(action::Restart, 1)}};
        if (lost)
            disk.writeError = std::make_error_code(std::errc::no_space_on_device);
        ASSERT_TRUE(frame->RunCommand(cmd::kNewScheduledAction));
        TakeWarnings();
        disk.writeError = std::make_error_code(std::errc::no_space_on_device);
        const std::size_t asked = boxes.Asked().size();
        const std::size_t logged = Count(LogBytes(), "Actions.txt could not be saved (No space left on device)\r\n");

        EXPECT_FALSE(view->SaveBeforeExit());
        ::testing::internal::CaptureStderr();
        frame->Close();
        EXPECT_FALSE(view->SaveSchedule());
        const std::string printed = ::testing::internal::GetCapturedStderr();

        const std::vector<MessageBoxRequest> boxesAsked = boxes.Asked();
        ASSERT_EQ(boxesAsked.size(), asked + 1);
        EXPECT_EQ(Count(LogBytes(), "Actions.txt could not be saved (No space left on device)\r\n"), logged + 1);
        const MessageBoxRequest& box = boxesAsked.back();
        EXPECT_EQ(
            box.text.toStdString(),
            "The scheduled actions could not be saved to\n" + FilePath() + "\nNo space left on device.\n" +
                (lost ? "Quillmere ends now, and the changes that could not be saved are lost."
                      : "Quillmere ends now. No change is lost: the file already holds every entry in the list."));
        EXPECT_EQ(box.icon, QMessageBox::Warning);
        EXPECT_EQ(box.title, QStringLiteral("Quillmere"));
        EXPECT_EQ(printed, "Quillmere: the scheduled actions could not be saved to " + FilePath() +
                               " (No space left on device); " +
                               (lost ? "the changes that could not be saved are lost.\n"
                                     : "no change is lost: the file already holds every entry in the list.\n"));
        view.reset();
        frame = std::make_unique<CMainFrame>(frameServices, nullptr);
    }
    files = nullptr;
}

// Written under en_US, started under de_DE and back: every entry survives, the log says
// how many lines were kept unread, and no box is shown for it.
TEST_F(ViewWorld, AScheduleOfAnotherLocaleIsKeptAndReadAgainUnderItsOwn) {
    const CLinuxDateTimeText english(QLocale(QLocale::English, QLocale::UnitedStates));
    const CLinuxDateTimeText german(QLocale(QLocale::German, QLocale::Germany));
    const auto in = [this](const IDateTimeText& text, long long seconds) {
        return text.FormatDateTime(clock.Now().AddSeconds(seconds));
    };
    const std::string englishLines =
        Line(action::Restart, in(english, 3600)) + Line(action::StandBy, in(english, 7200));
    WriteFile(englishLines);

    viewDateTime = &german;
    MakeView();
    EXPECT_EQ(view->RowCount(), 0);
    EXPECT_TRUE(TakeWarnings().empty());
    EXPECT_EQ(Count(LogBytes(), " Actions.txt: 2 lines could not be read and are kept unchanged\r\n"), 1u);
    addAnswers = {std::vector{InHours(action::Hibernate, 3)}};
    ASSERT_TRUE(frame->RunCommand(cmd::kNewScheduledAction));
    EXPECT_EQ(FileBytes(), Line(action::Hibernate, in(german, 3 * 3600)) + englishLines);
    view.reset();

    viewDateTime = &english;
    MakeView();
    EXPECT_EQ(Codes(), (std::vector<ActionCode>{action::Restart, action::StandBy}));
    EXPECT_EQ(Count(LogBytes(), " Actions.txt: 1 line could not be read and is kept unchanged\r\n"), 1u);
    view.reset();
    EXPECT_EQ(FileBytes(), englishLines + Line(action::Hibernate, in(german, 3 * 3600)));
}

// A folder, a FIFO or an unreadable file where the schedule belongs: the start goes on,
// the user is told once, entries made meanwhile stay in the window, and the thing in the
// file's place is left as it was, also at the end.
TEST_F(ViewWorld, AScheduleThatCannotBeReadIsToldOnceAndNeverWrittenOver) {
    const CPosixFileSystem posix;
    FakeFileSystem refusing;  // refuses even root, who reads a file of mode 000
    refusing.readError = std::make_error_code(std::errc::permission_denied);
    const std::string stored = Line(action::Restart, TimeIn(3600));
    struct Case {
        const char* name;
        std::function<void()> make;
        const IFileSystem* files;
        const char* reason;
        std::function<bool()> leftAlone;
    };
    const Case cases[] = {
        {"folder", [&] { fs::create_directory(FilePath()); }, &posix, "It is not a regular file.",
         [&] { return fs::is_directory(FilePath()); }},
        {"fifo", [&] { ASSERT_EQ(::mkfifo(FilePath().c_str(), 0600), 0); }, &posix, "It is not a regular file.",
         [&] { return fs::status(FilePath()).type() == fs::file_type::fifo; }},
        {"unreadable", [&] { WriteFile(stored); }, &refusing, "Permission denied.",
         [&] { return FileBytes() == stored; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(FilePath());
        c.make();
        files = c.files;
        MakeView();
        std::vector<QString> warnings = TakeWarnings();
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(warnings[0].contains(QString::fromLatin1(c.reason))) << warnings[0].toStdString();
        EXPECT_TRUE(warnings[0].contains(QString::fromStdString(FilePath()))) << warnings[0].toStdString();

        addAnswers = {std::vector{InHours(action::Hibernate, 3)}};
        ASSERT_TRUE(frame->RunCommand(cmd::kNewScheduledAction));
        EXPECT_EQ(Codes(), std::vector<ActionCode>{action::Hibernate});
        EXPECT_TRUE(TakeWarnings().empty());
        ASSERT_NE(view->ReportView(), nullptr);
        EXPECT_TRUE(UnsavedNotice(*view).startsWith(
            QStringLiteral("Not saved: Actions.txt could not be read when Quillmere started")))
            << UnsavedNotice(*view).toStdString();
        // The entry made meanwhile is lost at the end, and said to be.
        ::testing::internal::CaptureStderr();
        view.reset();
        EXPECT_EQ(::testing::internal::GetCapturedStderr().rfind(
                      "Quillmere: the scheduled actions could not be saved to " + FilePath() + " (", 0),
                  0u);
        EXPECT_TRUE(c.leftAlone());
    }
    EXPECT_EQ(Count(LogBytes(), "Actions.txt could not be read (Permission denied); it is left as it is\r\n"), 1u);
}
