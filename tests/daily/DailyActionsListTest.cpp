#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "daily/DailyActionsFile.h"
#include "daily/DailyActionsList.h"
#include "fakes/FakeFileSystem.h"
#include "fakes/FakeServices.h"
#include "settings/StringTable.h"

using namespace quillmere;
using namespace quillmere::test;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Any day: the list keeps the time of day alone.
Moment At(int hour, int minute, int second) { return Moment::FromCivil(2011, 3, 9, hour, minute, second); }

struct DailyListFixture : ::testing::Test, FakeServices {
    std::string Path() const { return settings.GetDailyActionsFilePath(); }
    std::string Bytes() const { return TempFolder::Read(Path()); }
    void Write(const std::string& bytes) {
        TempFolder::Write(Path(), bytes);
        file.LoadDailyActions(settings.DailyActionTable());
        list.Fill();
    }
    Entries Table() const {
        Entries out;
        for (const auto& entry : settings.DailyActionTable().Entries())
            out.push_back(entry);
        return out;
    }

    FakeFileSystem files;
    CDailyActionsFile file{settings.GetDailyActionsFilePath(), dateTime, &files};
    CDailyActionsList list{settings, file, dateTime};
};

}  // namespace

TEST_F(DailyListFixture, NamesComeInTheActionNameTablesOrder) {
    EXPECT_EQ(list.ActionNames(),
              (std::vector<std::string>{"Hibernate Computer", "LogOff", "LogOff (Brute)", "Restart Computer",
                                        "Power Monitor On", "Restart Computer (Brute)", "Close Browsers",
                                        "Close All IE Windows", "Start Default ScreenSaver", "Stop ScreenSaver",
                                        "Power Monitor Off", "Resume Computer", "Shutdown Computer", "Standby Computer",
                                        "Shutdown Computer (Brute)"}));
    EXPECT_EQ(CDailyActionsList::SerialNumber(0), "1");
}

TEST_F(DailyListFixture, AddAppendsSavesWholeAndReloadsTheTable) {
    Write("6:00:00 AM\r\nLogOff\tmorning\tand more\r\n");
    EXPECT_FALSE(list.Add("Standby Computer", At(22, 30, 0), "  night \t"));
    EXPECT_FALSE(list.Add("Power Monitor Off", At(7, 0, 5), ""));
    // Read rows keep their one TAB; an empty comment still gets its TAB.
    EXPECT_EQ(Bytes(),
              "6:00:00 AM\r\nLogOff\tmorning\tand more\r\n10:30:00 PM\r\nStandby Computer\tnight\r\n"
              "7:00:05 AM\r\nPower Monitor Off\t\r\n");
    ASSERT_EQ(list.Rows().size(), 3u);
    EXPECT_EQ(list.Rows()[1], (DailyAction{"10:30:00 PM", "Standby Computer", "night"}));
    EXPECT_EQ(settings.DailyActionTable().Lookup("7:00:05 AM"), "Power Monitor Off\t");
    EXPECT_EQ(settings.DailyActionTable().Size(), 3u);
}

TEST_F(DailyListFixture, ATimeAddedTwiceShowsTwiceWhileTheTableKeepsTheLater) {
    Write("10:30:00 PM\r\nLogOff\tfirst\r\n");
    EXPECT_FALSE(list.Add("Restart Computer", At(22, 30, 0), "second"));
    ASSERT_EQ(list.Rows().size(), 2u);
    EXPECT_EQ(Bytes(), "10:30:00 PM\r\nLogOff\tfirst\r\n10:30:00 PM\r\nRestart Computer\tsecond\r\n");
    EXPECT_EQ(Table(), (Entries{{"10:30:00 PM", "Restart Computer\tsecond"}}));
    // The next refill shows what the table holds.
    list.Fill();
    EXPECT_EQ(list.Rows(), (std::vector<DailyAction>{{"10:30:00 PM", "Restart Computer", "second"}}));
}

TEST_F(DailyListFixture, DeleteSavesAndRefills) {
    Write("1:00:00 AM\r\nLogOff\ta\r\n2:00:00 AM\r\nLogOff\tb\r\n");
    const std::vector<DailyAction> before = list.Rows();
    EXPECT_FALSE(list.Delete(5));  // no such row
    EXPECT_EQ(list.Rows(), before);
    EXPECT_FALSE(list.Delete(0));
    ASSERT_EQ(list.Rows().size(), 1u);
    EXPECT_EQ(Bytes(), before[1].timeText + "\r\nLogOff\t" + before[1].comment + "\r\n");
    EXPECT_FALSE(list.Delete(0));
    EXPECT_TRUE(list.Rows().empty());
    EXPECT_EQ(Bytes(), "");
    EXPECT_TRUE(settings.DailyActionTable().Empty());
}

TEST_F(DailyListFixture, AFailedSaveLeavesTheTableAsTheFileHoldsIt) {
    Write("1:00:00 AM\r\nLogOff\ta\r\n");
    files.writeError = std::make_error_code(std::errc::no_space_on_device);
    EXPECT_EQ(list.Add("Standby Computer", At(3, 0, 0), ""), files.writeError);
    EXPECT_EQ(Bytes(), "1:00:00 AM\r\nLogOff\ta\r\n");
    EXPECT_EQ(Table(), (Entries{{"1:00:00 AM", "LogOff\ta"}}));
    EXPECT_EQ(list.Delete(0), files.writeError);
    EXPECT_EQ(list.Rows(), (std::vector<DailyAction>{{"1:00:00 AM", "LogOff", "a"}}));
}
