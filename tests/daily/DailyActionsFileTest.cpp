#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "daily/DailyAction.h"
#include "daily/DailyActionsFile.h"
#include "fakes/FakeFileSystem.h"
#include "fakes/TempFolder.h"
#include "settings/StringTable.h"

using namespace quillmere;
using namespace quillmere::test;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries Read(const std::string& bytes) {
    CStringTable table;
    CDailyActionsFile::Parse(bytes, table);
    Entries out;
    for (auto& entry : table.Entries())
        out.push_back(entry);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(DailyActionsFile, ReadsTwoLinesAnEntry) {
    struct Case {
        const char* name;
        std::string bytes;
        Entries expected;
    };
    const Case cases[] = {
        {"CR LF lines",
         "10:30:00 PM\r\nShutdown Computer\tnight\r\n6:00:00 AM\r\nResume Computer\t\r\n",
         {{"10:30:00 PM", "Shutdown Computer\tnight"}, {"6:00:00 AM", "Resume Computer\t"}}},
        {"a lone LF ends a line too",
         "10:30:00 PM\nLogOff\ta\r\n6:00:00 AM\nStandby Computer\tb",
         {{"10:30:00 PM", "LogOff\ta"}, {"6:00:00 AM", "Standby Computer\tb"}}},
        {"an empty time line ends reading",
         "1:00:00 AM\r\nLogOff\t\r\n\r\n2:00:00 AM\r\nLogOff\t\r\n",
         {{"1:00:00 AM", "LogOff\t"}}},
        {"the later of two equal times wins",
         "1:00:00 AM\r\nLogOff\tfirst\r\n1:00:00 AM\r\nLogOff\tsecond\r\n",
         {{"1:00:00 AM", "LogOff\tsecond"}}},
        {"a time at the end has an empty value",
         "1:00:00 AM\r\nLogOff\t\r\n2:00:00 AM",
         {{"1:00:00 AM", "LogOff\t"}, {"2:00:00 AM", ""}}},
        {"a CR inside a line stays", "1:00\r00 AM\r\nx\r\n", {{"1:00\r00 AM", "x"}}},
        {"one byte holds nothing", "1", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.bytes), c.expected) << c.name;
}

TEST(DailyActionsFile, SplitsAValueAtItsFirstTab) {
    EXPECT_EQ(daily::SplitValue("t", "Shutdown Computer  \tcomment\twith tab"),
              (DailyAction{"t", "Shutdown Computer", "comment\twith tab"}));
    EXPECT_EQ(daily::SplitValue("t", "no tab here"), (DailyAction{"t", "", "no tab here"}));
}

TEST(DailyActionsFile, SavesWholeAndLoadsBack) {
    TempFolder folder;
    const std::string path = folder.File("Quillmere_Daily_Actions.txt");
    TempFolder::Write(path, "old\r\nLogOff\t\r\n");
    CDailyActionsFile file(path);
    const std::vector<DailyAction> actions = {
        {"10:30:00 PM", "Shutdown Computer", "night"},
        {"", "LogOff", "an empty time would end reading"},
        {"6:00:00 AM", "Resume Computer", "a\r\nbroken\ncomment"},
    };
    ASSERT_FALSE(file.Save(actions));
    EXPECT_EQ(TempFolder::Read(path),
              "10:30:00 PM\r\nShutdown Computer\tnight\r\n6:00:00 AM\r\nResume Computer\tabrokencomment\r\n");

    CStringTable table;
    table.Set("stale", "LogOff\t");
    file.LoadDailyActions(table);
    EXPECT_EQ(table.Size(), 2u);
    EXPECT_EQ(table.Lookup("10:30:00 PM"), std::optional<std::string>("Shutdown Computer\tnight"));
    EXPECT_FALSE(table.Lookup("stale"));
}

TEST(DailyActionsFile, AFailedSaveKeepsTheOldFileAndAMissingFileLoadsEmpty) {
    TempFolder folder;
    const std::string path = folder.File("Quillmere_Daily_Actions.txt");
    TempFolder::Write(path, "1:00:00 AM\r\nLogOff\t\r\n");
    FakeFileSystem files;
    files.writeError = std::make_error_code(std::errc::no_space_on_device);
    EXPECT_EQ(CDailyActionsFile(path, &files).Save({{"2:00:00 AM", "LogOff", ""}}), files.writeError);
    EXPECT_EQ(TempFolder::Read(path), "1:00:00 AM\r\nLogOff\t\r\n");

    CStringTable table;
    table.Set("stale", "x");
    CDailyActionsFile(folder.File("missing.txt")).LoadDailyActions(table);
    EXPECT_TRUE(table.Empty());
}
