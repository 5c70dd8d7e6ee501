#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "daily/DailyAction.h"
#include "daily/DailyActionsFile.h"
#include "fakes/DayFirstDateTimeText.h"
#include "fakes/FakeFileSystem.h"
#include "fakes/Fakes.h"
#include "fakes/TempFolder.h"
#include "settings/FileError.h"
#include "settings/StringTable.h"

using namespace quillmere;
using namespace quillmere::test;

namespace fs = std::filesystem;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

const FakeDateTimeText kTimes;

Entries Sorted(Entries entries) {
    std::sort(entries.begin(), entries.end());
    return entries;
}

Entries TableOf(const CStringTable& table) {
    const auto entries = table.Entries();
    return Sorted(Entries(entries.begin(), entries.end()));
}

}  // namespace

TEST(DailyActionsFile, ReadsTwoLinesAnEntryWhateverTheLineEnds) {
    struct Case {
        const char* name;
        std::string bytes;
        Entries expected;
        std::string kept = {};
        std::string rest = {};
    };
    const Entries two = {{"10:30:00 PM", "Shutdown Computer\tnight"}, {"6:00:00 AM", "Resume Computer\t"}};
    const Case cases[] = {
        {"CR LF", "10:30:00 PM\r\nShutdown Computer\tnight\r\n6:00:00 AM\r\nResume Computer\t\r\n", two},
        {"CR alone", "10:30:00 PM\rShutdown Computer\tnight\r6:00:00 AM\rResume Computer\t\r", two},
        {"LF alone, no end at the end", "10:30:00 PM\nShutdown Computer\tnight\n6:00:00 AM\nResume Computer\t", two},
        {"CR CR LF and a byte order mark",
         "\xEF\xBB\xBF"
         "10:30:00 PM\r\r\nShutdown Computer\tnight\r\r\n6:00:00 AM\r\r\nResume Computer\t\r\r\n",
         two},
        {"mixed", "10:30:00 PM\rShutdown Computer\tnight\n6:00:00 AM\r\r\nResume Computer\t\r\n", two},
        {"the later of two equal times wins",
         "1:00:00 AM\r\nLogOff\tfirst\r\n1:00:00 AM\r\nLogOff\tsecond\r\n",
         {{"1:00:00 AM", "LogOff\tsecond"}}},
        {"a time at the end has an empty value",
         "1:00:00 AM\r\nLogOff\t\r\n2:00:00 AM",
         {{"1:00:00 AM", "LogOff\t"}, {"2:00:00 AM", ""}}},
        {"an empty time line ends reading and keeps the rest",
         "1:00:00 AM\r\nLogOff\t\r\n\r\n2:00:00 AM\nLogOff\t\r",
         {{"1:00:00 AM", "LogOff\t"}},
         "",
         "\r\n2:00:00 AM\nLogOff\t\r"},
        {"line ends alone after it hold nothing", "1:00:00 AM\r\nLogOff\t\r\n\r\n\n", {{"1:00:00 AM", "LogOff\t"}}},
        {"a time that does not read is kept with its value, as it stands",
         "half past ten\rLogOff\ta\r\r\n1:00:00 AM\r\nLogOff\tb\r\n22:30:00\nStandby",
         {{"1:00:00 AM", "LogOff\tb"}},
         "half past ten\rLogOff\ta\r\r\n22:30:00\nStandby"},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DailyFileContent read = CDailyActionsFile::Parse(c.bytes, kTimes);
        // As the table keeps them.
        CStringTable table;
        for (const auto& [timeText, value] : read.entries)
            table.Set(timeText, value);
        EXPECT_EQ(TableOf(table), Sorted(c.expected));
        EXPECT_EQ(read.kept, c.kept);
        EXPECT_EQ(read.rest, c.rest);
    }
}

TEST(DailyActionsFile, SplitsAValueAtItsFirstTab) {
    EXPECT_EQ(daily::SplitValue("t", "Shutdown Computer  \tcomment\twith tab"),
              (DailyAction{"t", "Shutdown Computer", "comment\twith tab"}));
    EXPECT_EQ(daily::SplitValue("t", "no tab here"), (DailyAction{"t", "", "no tab here"}));
}

TEST(DailyActionsFile, SavesWholeAndLoadsBack) {
    TempFolder folder;
    const std::string path = folder.File("Quillmere_Daily_Actions.txt");
    TempFolder::Write(path, "1:00:00 AM\rLogOff\t\r");
    CDailyActionsFile file(path, kTimes);
    EXPECT_EQ(file.FileName(), "Quillmere_Daily_Actions.txt");
    CStringTable table;
    table.Set("stale", "LogOff\t");
    EXPECT_EQ(file.LoadDailyActions(table).state, FileLoadResult::State::Read);
    EXPECT_EQ(TableOf(table), (Entries{{"1:00:00 AM", "LogOff\t"}}));

    const std::vector<DailyAction> actions = {
        {"10:30:00 PM", "Shutdown Computer", "night"},
        {"", "LogOff", "an empty time would end reading"},
        {"6:00:00 AM", "Resume Computer", "a\r\nbroken\ncomment"},
    };
    ASSERT_FALSE(file.Save(actions));
    EXPECT_EQ(TempFolder::Read(path),
              "10:30:00 PM\r\nShutdown Computer\tnight\r\n6:00:00 AM\r\nResume Computer\tabrokencomment\r\n");
    file.LoadDailyActions(table);
    EXPECT_EQ(TableOf(table), (Entries{{"10:30:00 PM", "Shutdown Computer\tnight"},
                                       {"6:00:00 AM", "Resume Computer\tabrokencomment"}}));
}

// Written under one locale and read under another: the other's entries stay byte for
// byte after the entries, the load counts their lines, and under their own locale they
// read again.
TEST(DailyActionsFile, EntriesThatDoNotReadAreWrittenBackUnchanged) {
    TempFolder folder;
    const std::string path = folder.File("Quillmere_Daily_Actions.txt");
    const std::string english = "10:30:00 PM\rShutdown Computer\tnight\r6:00:00 AM\nResume Computer\t\n";
    const std::string german = "22:30:00\r\nStandby Computer\tspät\r\n";
    TempFolder::Write(path, english + german);

    const DayFirstDateTimeText germanTimes;
    CDailyActionsFile underGerman(path, germanTimes);
    CStringTable table;
    const FileLoadResult load = underGerman.LoadDailyActions(table);
    EXPECT_EQ(load.keptLines, 4u);
    EXPECT_EQ(TableOf(table), (Entries{{"22:30:00", "Standby Computer\tspät"}}));
    ASSERT_FALSE(underGerman.Save({{"07:00:00", "LogOff", "früh"}}));
    EXPECT_EQ(TempFolder::Read(path), "07:00:00\r\nLogOff\tfrüh\r\n" + english);

    CDailyActionsFile underEnglish(path, kTimes);
    EXPECT_EQ(underEnglish.LoadDailyActions(table).keptLines, 2u);
    EXPECT_EQ(TableOf(table),
              (Entries{{"10:30:00 PM", "Shutdown Computer\tnight"}, {"6:00:00 AM", "Resume Computer\t"}}));
}

// What follows an empty time line stays unread after a save, also where a kept entry
// ends in a lone CR that the empty line's LF would otherwise join.
TEST(DailyActionsFile, WhatFollowsAnEmptyTimeLineStaysUnreadAfterASave) {
    const std::string kept = "half past ten\rLogOff\t\r";
    const std::string rest = "\nlater\r\nLogOff\t\r\n";
    const DailyFileContent read = CDailyActionsFile::Parse(kept + "1:00:00 AM\nLogOff\t\n" + rest, kTimes);
    ASSERT_EQ(read.kept, kept);
    ASSERT_EQ(read.rest, rest);
    const std::string written = CDailyActionsFile::Format({{"2:00:00 AM", "LogOff", ""}}, read.kept, read.rest);
    EXPECT_EQ(written, "2:00:00 AM\r\nLogOff\t\r\n" + rest + kept);
    const DailyFileContent again = CDailyActionsFile::Parse(written, kTimes);
    EXPECT_EQ(again.entries, (Entries{{"2:00:00 AM", "LogOff\t"}}));
    EXPECT_EQ(again.rest, rest + kept);
}

// A file that is there but could not be read loads nothing and is never written over; a
// missing one is only an empty list. The fake refuses even root, who reads mode 000.
TEST(DailyActionsFile, AFileThatCouldNotBeReadIsNeverWrittenOver) {
    TempFolder folder;
    const std::string path = folder.File("Quillmere_Daily_Actions.txt");
    const std::string stored = "1:00:00 AM\r\nLogOff\t\r\n";
    FakeFileSystem refusing;
    refusing.readError = std::make_error_code(std::errc::permission_denied);
    struct Case {
        const char* name;
        std::function<bool()> make;  // false where the system cannot make it (links)
        const IFileSystem* files;
        std::error_code error;
        std::function<bool()> leftAlone;
    };
    const Case cases[] = {
        {"unreadable",
         [&] {
             TempFolder::Write(path, stored);
             return true;
         },
         &refusing, refusing.readError, [&] { return TempFolder::Read(path) == stored; }},
        {"folder", [&] { return fs::create_directory(path); }, nullptr, FileError::NotRegular,
         [&] { return fs::is_directory(path); }},
        {"link loop",
         [&] {
             std::error_code ec;
             fs::create_symlink(path, path + ".other", ec);
             if (!ec)
                 fs::create_symlink(path + ".other", path, ec);
             return !ec;
         },
         nullptr, std::make_error_code(std::errc::too_many_symbolic_link_levels),
         [&] { return fs::is_symlink(path) && fs::read_symlink(path) == fs::path(path + ".other"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(path);
        fs::remove_all(path + ".other");
        if (!c.make())
            continue;
        CDailyActionsFile file(path, kTimes, c.files);
        CStringTable table;
        table.Set("stale", "LogOff\t");
        const FileLoadResult load = file.LoadDailyActions(table);
        EXPECT_EQ(load.state, FileLoadResult::State::NotRead);
        EXPECT_EQ(load.error, c.error) << load.error.message();
        EXPECT_TRUE(table.Empty());
        EXPECT_EQ(file.Save({{"2:00:00 AM", "Standby Computer", ""}}), FileError::NotRead);
        EXPECT_EQ(refusing.writes, 0);
        EXPECT_TRUE(c.leftAlone());
    }

    // Readable again: the next load reads it, and saves go ahead.
    fs::remove_all(path);
    fs::remove_all(path + ".other");
    TempFolder::Write(path, stored);
    CDailyActionsFile file(path, kTimes, &refusing);
    CStringTable table;
    file.LoadDailyActions(table);
    refusing.readError.clear();
    EXPECT_EQ(file.LoadDailyActions(table).state, FileLoadResult::State::Read);
    EXPECT_FALSE(file.Save({}));
    EXPECT_EQ(TempFolder::Read(path), "");

    fs::remove(path);
    CDailyActionsFile missing(path, kTimes);
    table.Set("stale", "x");
    EXPECT_EQ(missing.LoadDailyActions(table).state, FileLoadResult::State::NoFile);
    EXPECT_TRUE(table.Empty());
    EXPECT_FALSE(missing.Save({{"2:00:00 AM", "LogOff", ""}}));
}

TEST(DailyActionsFile, AFailedSaveKeepsTheOldFile) {
    TempFolder folder;
    const std::string path = folder.File("Quillmere_Daily_Actions.txt");
    TempFolder::Write(path, "1:00:00 AM\r\nLogOff\t\r\n");
    FakeFileSystem files;
    files.writeError = std::make_error_code(std::errc::no_space_on_device);
    EXPECT_EQ(CDailyActionsFile(path, kTimes, &files).Save({{"2:00:00 AM", "LogOff", ""}}), files.writeError);
    EXPECT_EQ(TempFolder::Read(path), "1:00:00 AM\r\nLogOff\t\r\n");
}
