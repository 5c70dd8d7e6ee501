#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QLocale>
#include <filesystem>

#include "ViewWorld.h"
#include "fakes/FakeFileSystem.h"
#include "frame/CommandIds.h"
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

}  // namespace

// A full disk: each entry is accepted and kept, the user is told once with the system's
// reason, and every change and the end try again.
TEST_F(ViewWorld, ASaveThatFailsIsToldOnceAndTriedAgainAtEachChangeAndAtTheEnd) {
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
    ASSERT_TRUE(frame->RunCommand(cmd::kNewScheduledAction));
    EXPECT_TRUE(TakeWarnings().empty());
    EXPECT_EQ(Codes(), (std::vector<ActionCode>{action::Restart, action::StandBy}));
    EXPECT_EQ(disk.writes, 2);
    EXPECT_EQ(Count(LogBytes(), "Actions.txt could not be saved (No space left on device)\r\n"), 1u);
    EXPECT_FALSE(fs::exists(FilePath()));

    // Room again: the next change saves everything; a new failure is a new notice.
    disk.writeError.clear();
    boxes.Reply(QMessageBox::Yes);
    ASSERT_TRUE(frame->RunCommand(cmd::kDeleteAction));
    EXPECT_EQ(FileBytes(), Line(action::Restart, TimeIn(3600)));
    disk.writeError = std::make_error_code(std::errc::read_only_file_system);
    ASSERT_TRUE(frame->RunCommand(cmd::kNewScheduledAction));
    EXPECT_EQ(TakeWarnings().size(), 1u);

    // At the end nobody is left to answer a box: the failure goes to the log alone, and
    // the end's own save is one more try.
    frame->Close();
    EXPECT_FALSE(view->SaveSchedule());
    EXPECT_TRUE(TakeWarnings().empty());
    disk.writeError.clear();
    view.reset();
    EXPECT_EQ(FileBytes(), Line(action::Restart, TimeIn(3600)) + Line(action::Hibernate, TimeIn(3 * 3600)));
}

TEST_F(ViewWorld, AFirstFailureAtTheEndIsLoggedWithoutABox) {
    FakeFileSystem disk;
    disk.writeError = std::make_error_code(std::errc::no_space_on_device);
    files = &disk;
    MakeView();
    view->List().AddScheduledAction(action::Restart, 0, 1, 0, 0, true);
    frame->Close();
    EXPECT_FALSE(view->SaveSchedule());
    EXPECT_TRUE(TakeWarnings().empty());
    view.reset();
    EXPECT_EQ(disk.writes, 2);
    EXPECT_EQ(Count(LogBytes(), "Actions.txt could not be saved (No space left on device)\r\n"), 1u);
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
        view.reset();
        EXPECT_TRUE(c.leftAlone());
    }
    EXPECT_EQ(Count(LogBytes(), "Actions.txt could not be read (Permission denied); it is left as it is\r\n"), 1u);
}
