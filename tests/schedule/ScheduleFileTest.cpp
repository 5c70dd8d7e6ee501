#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "ScheduleWorld.h"
#include "fakes/TempFolder.h"
#include "schedule/ScheduleFile.h"

using namespace quillmere;
using namespace quillmere::test;
using schedule_row::kExecuteAt;

namespace {

struct ScheduleFileTest : ::testing::Test, ScheduleWorld {
    TempFolder folder;
    CScheduleFile file{folder.File("Actions.txt")};

    std::string Bytes() const { return TempFolder::Read(file.Path()); }
};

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
    AddIn(3600 + 58 * 60 + 58, action::CloseBrowsers);                 // midnight: the date alone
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
                      "5 1 12/17/2010 10:01:02 PM\r\r\n"   // due now: kept
                      "1 1 12/17/2010 10:01:01 PM\r\r\n"   // one second ago: dropped
                      "10 1 12/18/2010\r\r\n"              // midnight
                      "16 1 12/18/2010 1:00:00 AM\r\r\n"   // cannot be scheduled
                      "0 1 12/18/2010 1:00:00 AM\r\r\n"    // nor can 0
                      "-3 1 12/18/2010 1:00:00 AM\r\r\n"   // nor -3
                      "11 0 12/19/2010 1:00:00 AM\r\r\n"   // disabled: no time in the row
                      "11 0 12/16/2010 1:00:00 AM\r\r\n"   // disabled and passed: dropped
                      "12 1 yesterday\r\r\n"               // unreadable time
                      "13 7 12/20/2010 9:00:00 AM\r\r\n"); // any non-zero is enabled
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
    EXPECT_EQ(Bytes(), "10 1 12/18/2010\r\r\n13 1 12/20/2010 9:00:00 AM\r\r\n");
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
    const CScheduleFile nowhere(folder.File("missing") + "/Actions.txt");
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
