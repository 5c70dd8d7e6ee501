#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "FileSystems.h"
#include "ScheduleWorld.h"
#include "fakes/DayFirstDateTimeText.h"
#include "fakes/FakeFileSystem.h"
#include "fakes/TempFolder.h"
#include "schedule/ScheduleFile.h"
#include "settings/FileError.h"

using namespace quillmere;
using namespace quillmere::test;
using schedule_row::kExecuteAt;

namespace fs = std::filesystem;

namespace {

struct ScheduleFileTest : ::testing::Test, ScheduleWorld {
    TempFolder folder;
    CScheduleFile file{folder.File("Actions.txt")};

    std::string Bytes() const { return TempFolder::Read(file.Path()); }
};

// The file cases that touch the real file system, with each platform's file operations.
struct SavedFileTest : ::testing::TestWithParam<NamedFileSystem>, ScheduleWorld {
    TempFolder folder;
    std::string path = folder.File("Actions.txt");
    CScheduleFile Open(const std::string& at) const { return CScheduleFile(at, GetParam().files); }
    CScheduleFile file = Open(path);

    static bool Readable(const std::string& at) { return static_cast<bool>(std::ifstream(at, std::ios::binary)); }
    // Whether the platform keeps POSIX modes (Windows keeps only a read-only flag).
    static bool KeepsModes(const std::string& at) {
        std::error_code ec;
        fs::permissions(at, fs::perms::owner_read | fs::perms::owner_write, ec);
        return !ec &&
               (fs::status(at).permissions() & fs::perms::all) == (fs::perms::owner_read | fs::perms::owner_write);
    }
};

INSTANTIATE_TEST_SUITE_P(FileSystems, SavedFileTest, ::testing::ValuesIn(FileSystemsUnderTest()),
                         [](const ::testing::TestParamInfo<NamedFileSystem>& info) { return info.param.name; });

}  // namespace

TEST_F(ScheduleFileTest, OneLineIsCodeEnabledTimeAndCrCrLf) {
    list.AddScheduledAction(action::Restart, 0, 0, 0, 0, true);
    ASSERT_TRUE(file.SaveSchedule(rows));
    EXPECT_EQ(Bytes(), "5 1 12/17/2010 10:01:02 PM\r\r\n");
}

TEST_F(ScheduleFileTest, AnEmptyScheduleReplacesTheFileWithZeroBytes) {
    TempFolder::Write(file.Path(), "5 1 12/17/2010 10:01:02 PM\r\r\n");
    ASSERT_TRUE(file.SaveSchedule(rows));
    EXPECT_TRUE(std::filesystem::exists(file.Path()));
    EXPECT_EQ(Bytes(), "");
    EXPECT_FALSE(std::filesystem::exists(file.TemporaryPath()));
}

TEST_F(ScheduleFileTest, SavedAndLoadedInTheSameSecondGivesTheSameRows) {
    AddIn(1, action::ShutDown);
    AddIn(90061, action::HibernateAndResume);
    list.AddScheduledAction(action::HangUpModem, 0, 0, 1, 0, false);  // disabled: not written
    AddIn(3600 + 58 * 60 + 58, action::CloseBrowsers);                // midnight: the date alone
    AddIn(40, action::ShutDown);
    refresher.RefreshSchedule();  // the time remaining cells are not part of the file
    ASSERT_TRUE(file.SaveSchedule(rows));

    CPlainScheduleRows loaded;
    CScheduleList loadedList(loaded, clock, dateTime);
    file.LoadSchedule(loadedList);

    ASSERT_EQ(loaded.Count(), 4);
    EXPECT_EQ(loaded.Text(2, kExecuteAt), "12/18/2010");
    for (int row = 0; row < loaded.Count(); ++row) {
        const int saved = row < 2 ? row : row + 1;
        EXPECT_EQ(loaded.Code(row), rows.Code(saved));
        EXPECT_EQ(loaded.Rows()[row].cells,
                  (IScheduleRows::Cells{rows.Text(saved, 0), rows.Text(saved, 1), "", "Enabled"}));
    }
    EXPECT_EQ(loaded.Selected(), 3);
    // And the next save writes the very same bytes.
    const std::string first = Bytes();
    ASSERT_TRUE(file.SaveSchedule(loaded));
    EXPECT_EQ(Bytes(), first);
}

TEST_F(ScheduleFileTest, LoadingDropsPassedEntriesAndCodesWithoutAName) {
    TempFolder::Write(file.Path(),
                      "5 1 12/17/2010 10:01:02 PM\r\r\n"    // due now: kept
                      "1 1 12/17/2010 10:01:01 PM\r\r\n"    // one second ago: dropped
                      "10 1 12/18/2010\r\r\n"               // midnight
                      "16 1 12/18/2010 1:00:00 AM\r\r\n"    // cannot be scheduled
                      "0 1 12/18/2010 1:00:00 AM\r\r\n"     // nor can 0
                      "-3 1 12/18/2010 1:00:00 AM\r\r\n"    // nor -3
                      "11 0 12/19/2010 1:00:00 AM\r\r\n"    // disabled: no time in the row
                      "11 0 12/16/2010 1:00:00 AM\r\r\n"    // disabled and passed: dropped
                      "12 1 yesterday\r\r\n"                // unreadable time: kept as it is
                      "13 7 12/20/2010 9:00:00 AM\r\r\n");  // any non-zero is enabled
    file.LoadSchedule(list);

    ASSERT_EQ(rows.Count(), 4);
    EXPECT_EQ(rows.Rows()[0].cells,
              (IScheduleRows::Cells{"Restart Computer", "12/17/2010 10:01:02 PM", "", "Enabled"}));
    EXPECT_EQ(rows.Rows()[1].cells, (IScheduleRows::Cells{"Stand By Computer", "12/18/2010", "", "Enabled"}));
    EXPECT_EQ(rows.Rows()[2].cells, (IScheduleRows::Cells{"Hibernate Computer", "", "", "Disabled"}));
    EXPECT_EQ(rows.Rows()[3].cells,
              (IScheduleRows::Cells{"Hibernate and Resume", "12/20/2010 9:00:00 AM", "", "Enabled"}));

    // The one due now fires on the first refresh; the disabled one never does.
    refresher.RefreshSchedule();
    EXPECT_EQ(fired, std::vector<ActionCode>{action::Restart});
    ASSERT_TRUE(file.SaveSchedule(rows));
    EXPECT_EQ(Bytes(), "10 1 12/18/2010\r\r\n13 1 12/20/2010 9:00:00 AM\r\r\n12 1 yesterday\r\r\n");
}

TEST_F(ScheduleFileTest, HandEditedLineEndsAreReadLineByLine) {
    const char* ends[] = {"\r\r\n", "\r\n", "\n", "\r", "\n\n", "\r\n\r\n"};
    for (const char* end : ends) {
        for (const bool finalEnd : {true, false}) {
            CPlainScheduleRows loaded;
            CScheduleList loadedList(loaded, clock, dateTime);
            TempFolder::Write(file.Path(), std::string("  5 1 12/18/2010 1:00:00 AM") + end +
                                               "10 1 12/18/2010 2:00:00 AM" + (finalEnd ? end : ""));
            file.LoadSchedule(loadedList);
            ASSERT_EQ(loaded.Count(), 2) << ::testing::PrintToString(std::string(end)) << finalEnd;
            EXPECT_EQ(loaded.Text(0, kExecuteAt), "12/18/2010 1:00:00 AM");
            EXPECT_EQ(loaded.Text(1, kExecuteAt), "12/18/2010 2:00:00 AM");
        }
    }
}

TEST(ScheduleFileRecords, BadLinesAreSkippedWithoutTouchingTheirNeighbours) {
    const std::string good = "14 1 12/18/2010 1:00:00 AM";
    const std::string t259(259, 'x');
    struct Case {
        std::string line;
        std::vector<ScheduleFileRecord> records;  // of the line itself
    };
    const std::vector<Case> cases = {
        {"x 1 12/18/2010 1:00:00 AM", {}},
        {"5", {}},
        {"5 x 12/18/2010 1:00:00 AM", {}},
        {"5 1", {}},
        {"5 1 \t ", {}},
        {"99999999999 1 12/18/2010", {}},
        {"5 99999999999 12/18/2010", {}},
        {"5 1 " + std::string(260, 'x'), {}},
        {"5 1 " + t259, {{5, true, t259}}},
        {"+5 -1 12/18/2010", {{5, true, "12/18/2010"}}},
        {"\t7 0\t12/18/2010 ", {{7, false, "12/18/2010 "}}},
        {"5 1text", {{5, true, "text"}}},
        {"-2147483648 2147483647 t", {{-2147483647 - 1, true, "t"}}},
        {std::string("\x01\xff\0 9", 5), {}},
    };
    for (const Case& c : cases) {
        std::vector<ScheduleFileRecord> expected = c.records;
        expected.insert(expected.begin(), {1, true, "12/17/2010 1:00:00 AM"});
        expected.push_back({14, true, "12/18/2010 1:00:00 AM"});
        EXPECT_EQ(CScheduleFile::ParseRecords("1 1 12/17/2010 1:00:00 AM\r\r\n" + c.line + "\r\r\n" + good + "\r\r\n"),
                  expected)
            << ::testing::PrintToString(c.line);
    }
}

TEST(ScheduleFileRecords, ArbitraryBytesEndInBoundedRecords) {
    std::mt19937 random(20101217);
    const char alphabet[] = "0123456789 -+\t\r\n/:APMx\x01\xfe";
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(random() % 600, ' ');
        for (char& c : bytes)
            c = alphabet[random() % (sizeof alphabet - 1)];
        for (const ScheduleFileRecord& r : CScheduleFile::ParseRecords(bytes)) {
            ASSERT_FALSE(r.timeText.empty());
            ASSERT_LE(r.timeText.size(), CScheduleFile::kMaxTimeText);
            ASSERT_EQ(r.timeText.find_first_of("\r\n"), std::string::npos);
        }
    }
}

TEST_F(ScheduleFileTest, AFailedSaveKeepsTheOldFile) {
    const std::string old = "5 1 12/18/2010 1:00:00 AM\r\r\n";
    TempFolder::Write(file.Path(), old);
    AddIn(60, action::ShutDown);
    // The temporary file cannot be made.
    std::filesystem::create_directory(file.TemporaryPath());
    EXPECT_FALSE(file.SaveSchedule(rows));
    EXPECT_EQ(Bytes(), old);
    std::filesystem::remove(file.TemporaryPath());

    // No folder at all.
    CScheduleFile nowhere(folder.File("missing") + "/Actions.txt");
    EXPECT_FALSE(nowhere.SaveSchedule(rows));

    // A folder in the file's place.
    const CScheduleFile folderInPlace(folder.File("taken"));
    std::filesystem::create_directory(folderInPlace.Path());
    EXPECT_FALSE(folderInPlace.SaveSchedule(rows));
    EXPECT_TRUE(std::filesystem::is_directory(folderInPlace.Path()));
    EXPECT_FALSE(std::filesystem::exists(folderInPlace.TemporaryPath()));

    // A missing file loads as an empty schedule.
    CPlainScheduleRows none;
    CScheduleList noneList(none, clock, dateTime);
    nowhere.LoadSchedule(noneList);
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(ScheduleFileTest, CellTextsTheReaderCouldNotGiveBackAreNotWritten) {
    rows.Append({"Restart Computer", "12/18/2010\n1:00:00 AM", "", "Enabled"}, action::Restart);
    rows.Append({"Restart Computer", std::string(260, '1'), "", "Enabled"}, action::Restart);
    rows.Append({"Restart Computer", "12/18/2010 2:00:00 AM", "", "Disabled"}, action::Restart);
    ASSERT_TRUE(file.SaveSchedule(rows));
    EXPECT_EQ(Bytes(), "5 0 12/18/2010 2:00:00 AM\r\r\n");
}

// A schedule written under en_US and read under de_DE (and back): each locale reads its
// own lines, and every line it cannot read goes back to the file as it was, after the rows.
TEST_F(ScheduleFileTest, LinesOfAnotherLocaleAreKeptAndWrittenBackAfterTheRows) {
    TempFolder::Write(file.Path(),
                      "5 1 12/18/2010 1:00:00 AM\r\r\n"   // en_US
                      "11 1 18.12.2010 03:00:00\r\r\n"    // de_DE
                      "10 0 12/19/2010 2:00:00 PM\r\r\n"  // en_US, disabled
                      "1 1 17.12.2010 22:01:01\r\r\n"     // de_DE, passed: dropped
                      "16 1 12/18/2010 1:00:00 AM\r\r\n"  // cannot be scheduled: dropped
                      "not a record\r\r\n"                // no locale reads it
                      "12 1 1/2/2011 9:00:00 AM\r\n");    // en_US, hand-edited line end
    DayFirstDateTimeText german;
    CPlainScheduleRows germanRows;
    CScheduleList germanList(germanRows, clock, german);
    const ScheduleLoadResult underGerman = file.LoadSchedule(germanList);
    EXPECT_EQ(underGerman.state, ScheduleLoadResult::State::Read);
    EXPECT_EQ(underGerman.keptLines, 4u);
    ASSERT_EQ(germanRows.Count(), 1);
    EXPECT_EQ(germanRows.Text(0, kExecuteAt), "18.12.2010 03:00:00");
    germanList.AddScheduledAction(action::Hibernate, 0, 1, 0, 0, true);
    ASSERT_TRUE(file.SaveSchedule(germanRows));
    EXPECT_EQ(Bytes(),
              "11 1 18.12.2010 03:00:00\r\r\n"
              "11 1 17.12.2010 23:01:02\r\r\n"
              "5 1 12/18/2010 1:00:00 AM\r\r\n"
              "10 0 12/19/2010 2:00:00 PM\r\r\n"
              "not a record\r\r\n"
              "12 1 1/2/2011 9:00:00 AM\r\n");

    // Back under en_US nothing of either locale is missing.
    CScheduleFile again(file.Path());
    const ScheduleLoadResult underEnglish = again.LoadSchedule(list);
    EXPECT_EQ(underEnglish.keptLines, 3u);
    EXPECT_EQ(Codes(), (std::vector<ActionCode>{action::Restart, action::StandBy, action::HangUpModem}));
    EXPECT_EQ(again.KeptLines(), (std::vector<std::string>{"11 1 18.12.2010 03:00:00\r\r\n",
                                                           "11 1 17.12.2010 23:01:02\r\r\n", "not a record\r\r\n"}));
    ASSERT_TRUE(again.SaveSchedule(rows));
    EXPECT_EQ(Bytes(),
              "5 1 12/18/2010 1:00:00 AM\r\r\n"
              "12 1 1/2/2011 9:00:00 AM\r\r\n"
              "11 1 18.12.2010 03:00:00\r\r\n"
              "11 1 17.12.2010 23:01:02\r\r\n"
              "not a record\r\r\n");
}

TEST_F(ScheduleFileTest, AByteOrderMarkDoesNotCostTheFirstLine) {
    TempFolder::Write(file.Path(),
                      "\xEF\xBB\xBF"
                      "5 1 12/18/2010 1:00:00 AM\r\n10 1 12/18/2010 2:00:00 AM\r\n");
    const ScheduleLoadResult load = file.LoadSchedule(list);
    EXPECT_EQ(load.keptLines, 0u);
    EXPECT_EQ(Codes(), (std::vector<ActionCode>{action::Restart, action::StandBy}));
    ASSERT_TRUE(file.SaveSchedule(rows));
    EXPECT_EQ(Bytes(), "5 1 12/18/2010 1:00:00 AM\r\r\n10 1 12/18/2010 2:00:00 AM\r\r\n");
    // Only at the very start: elsewhere it is part of a line that does not read.
    EXPECT_EQ(CScheduleFile::ParseRecords("\xEF\xBB\xBF"), std::vector<ScheduleFileRecord>{});
    EXPECT_EQ(CScheduleFile::SplitLines("5 1 t\n\xEF\xBB\xBF"
                                        "6 1 t")
                  .size(),
              2u);
    EXPECT_EQ(CScheduleFile::ParseRecords("5 1 t\n\xEF\xBB\xBF"
                                          "6 1 t"),
              (std::vector<ScheduleFileRecord>{{5, true, "t"}}));
}

// A line that does not read goes back with the bytes it had, whatever ended it, and the
// blank lines after it; only the rows are written in the program's own form.
TEST_P(SavedFileTest, LinesThatDoNotReadKeepTheirOwnLineEnds) {
    const std::string kept =
        "not a record\n"
        "11 1 18.12.2010 03:00:00\r"
        "x 1 12/18/2010 1:00:00 AM\r\n"
        "5 1 31.12.2010 01:00:00\r\r\n"
        "7\r\r\r\n \t\n\n"
        "  damaged";
    for (const bool withRow : {false, true}) {
        SCOPED_TRACE(withRow);
        const std::string row = withRow ? "5 1 12/18/2010 1:00:00 AM\n" : "";
        const std::string written = withRow ? "5 1 12/18/2010 1:00:00 AM\r\r\n" : "";
        TempFolder::Write(path, "\r\n" + row + kept);
        CPlainScheduleRows loaded;
        CScheduleList loadedList(loaded, clock, dateTime);
        EXPECT_EQ(file.LoadSchedule(loadedList).keptLines, 6u);
        ASSERT_TRUE(file.SaveSchedule(loaded));
        EXPECT_EQ(TempFolder::Read(path), written + kept);
        // And again, with an entry of today's.
        loadedList.AddScheduledAction(action::Hibernate, 0, 1, 0, 0, true);
        ASSERT_TRUE(file.SaveSchedule(loaded));
        EXPECT_EQ(TempFolder::Read(path), written + "11 1 12/17/2010 11:01:02 PM\r\r\n" + kept);
    }
}

// A file that is there but cannot be read stays as it is: not at the next change, not at
// the end. The fake refuses even root, who reads a file of mode 000.
TEST_F(ScheduleFileTest, AFileThatCouldNotBeReadIsNeverWrittenOver) {
    const std::string old = "5 1 12/18/2010 1:00:00 AM\r\r\n";
    TempFolder::Write(file.Path(), old);
    FakeFileSystem files;
    files.readError = std::make_error_code(std::errc::permission_denied);
    CScheduleFile refused(file.Path(), &files);
    const ScheduleLoadResult load = refused.LoadSchedule(list);
    EXPECT_EQ(load.state, ScheduleLoadResult::State::NotRead);
    EXPECT_EQ(load.error, std::errc::permission_denied);
    EXPECT_EQ(rows.Count(), 0);

    AddIn(60);
    std::error_code why;
    EXPECT_FALSE(refused.SaveSchedule(rows, &why));
    EXPECT_EQ(why, FileError::NotRead);
    EXPECT_EQ(files.writes, 0);
    EXPECT_EQ(Bytes(), old);

    // Readable again: a new load, and saves go ahead.
    files.readError.clear();
    CPlainScheduleRows reread;
    CScheduleList rereadList(reread, clock, dateTime);
    EXPECT_EQ(refused.LoadSchedule(rereadList).state, ScheduleLoadResult::State::Read);
    EXPECT_TRUE(refused.SaveSchedule(reread));
}

TEST_F(ScheduleFileTest, AFullDiskOrARefusedReplaceKeepsTheOldFileAndNoTemporary) {
    const std::string old = "5 1 12/18/2010 1:00:00 AM\r\r\n";
    TempFolder::Write(file.Path(), old);
    FakeFileSystem files;
    CScheduleFile saved(file.Path(), &files);
    AddIn(60);
    const std::error_code full = std::make_error_code(std::errc::no_space_on_device);
    const std::error_code busy = std::make_error_code(std::errc::device_or_resource_busy);
    for (const auto& [write, replace] : {std::pair{full, std::error_code()}, std::pair{std::error_code(), busy}}) {
        files.writeError = write;
        files.replaceError = replace;
        std::error_code why;
        EXPECT_FALSE(saved.SaveSchedule(rows, &why));
        EXPECT_EQ(why, write ? write : replace);
        EXPECT_EQ(Bytes(), old);
        EXPECT_FALSE(fs::exists(saved.TemporaryPath()));
    }
    files.writeError.clear();
    files.replaceError.clear();
    EXPECT_TRUE(saved.SaveSchedule(rows));
    EXPECT_EQ(Bytes(), "10 1 12/17/2010 10:02:02 PM\r\r\n");
}

// Saving a linked schedule writes the link's target, beside it, with the target's mode;
// the links stay links. A dangling link gets its target made.
TEST_P(SavedFileTest, ALinkedFileKeepsItsLinksAndItsMode) {
    fs::create_directory(folder.File("real"));
    const std::string target = folder.File("real") + "/Actions.txt";
    TempFolder::Write(target, "5 1 12/18/2010 1:00:00 AM\r\r\n");
    std::error_code ec;
    fs::create_symlink("Actions.txt", folder.File("real") + "/link", ec);
    if (!ec)
        fs::create_symlink(fs::path("real") / "link", path, ec);
    if (ec)
        GTEST_SKIP() << "no symbolic links here: " << ec.message();
    const bool modes = KeepsModes(target);

    file.LoadSchedule(list);
    ASSERT_EQ(rows.Count(), 1);
    AddIn(60);
    ASSERT_TRUE(file.SaveSchedule(rows));
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_TRUE(fs::is_symlink(folder.File("real") + "/link"));
    EXPECT_EQ(TempFolder::Read(target), "5 1 12/18/2010 1:00:00 AM\r\r\n10 1 12/17/2010 10:02:02 PM\r\r\n");
    if (modes) {
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    }
    EXPECT_EQ(file.TemporaryPath(), target + ".tmp");
    EXPECT_FALSE(fs::exists(target + ".tmp"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".tmp")));

    fs::remove(target);
    ASSERT_TRUE(file.SaveSchedule(rows));
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(TempFolder::Read(target), "5 1 12/18/2010 1:00:00 AM\r\r\n10 1 12/17/2010 10:02:02 PM\r\r\n");
}

// A folder (or anything else that is not a regular file) in the file's place is never
// opened and never replaced, and nothing throws.
TEST_P(SavedFileTest, AFolderInTheFilesPlaceIsLeftAlone) {
    fs::create_directory(path);
    const ScheduleLoadResult load = file.LoadSchedule(list);
    EXPECT_EQ(load.state, ScheduleLoadResult::State::NotRead);
    EXPECT_EQ(load.error, FileError::NotRegular);
    AddIn(60);
    std::error_code why;
    EXPECT_FALSE(file.SaveSchedule(rows, &why));
    EXPECT_EQ(why, FileError::NotRead);
    // Without a load first, the save finds the folder itself.
    EXPECT_FALSE(Open(path).SaveSchedule(rows, &why));
    EXPECT_EQ(why, FileError::NotRegular);
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_FALSE(fs::exists(file.TemporaryPath()));
}

TEST_P(SavedFileTest, AFileOfMode000IsNeverWrittenOver) {
    const std::string old = "5 1 12/18/2010 1:00:00 AM\r\r\n";
    TempFolder::Write(path, old);
    fs::permissions(path, fs::perms::none);
    if (Readable(path)) {
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        GTEST_SKIP() << "mode 000 is still readable here (root, or no POSIX modes); the fake file system covers it";
    }
    EXPECT_EQ(file.LoadSchedule(list).error, std::errc::permission_denied);
    AddIn(60);
    EXPECT_FALSE(file.SaveSchedule(rows));
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(TempFolder::Read(path), old);
}

TEST_P(SavedFileTest, AReadOnlyFolderFailsTheSaveWithTheSystemsReason) {
    const std::string old = "5 1 12/18/2010 1:00:00 AM\r\r\n";
    TempFolder::Write(path, old);
    file.LoadSchedule(list);
    AddIn(60);
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    const std::string probe = folder.File("probe");
    const bool writable = static_cast<bool>(std::ofstream(probe));
    if (writable) {
        fs::permissions(folder.Path(), fs::perms::owner_all);
        GTEST_SKIP() << "a read-only folder still takes new files here (root, or no POSIX modes)";
    }
    std::error_code why;
    EXPECT_FALSE(file.SaveSchedule(rows, &why));
    fs::permissions(folder.Path(), fs::perms::owner_all);
    EXPECT_EQ(why, std::errc::permission_denied);
    EXPECT_EQ(TempFolder::Read(path), old);
    EXPECT_FALSE(fs::exists(file.TemporaryPath()));
    // The rows are still there for the next try.
    EXPECT_TRUE(file.SaveSchedule(rows));
    EXPECT_NE(TempFolder::Read(path), old);
}
