#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "accessories/FileTimeStamp.h"
#include "accessories/TipOfTheDay.h"
#include "accessories/TipsFile.h"
#include "fakes/FakeFileSystem.h"
#include "fakes/Fakes.h"
#include "fakes/TempFolder.h"
#include "settings/AppSettings.h"

using namespace quillmere;
using namespace quillmere::test;

namespace {

class TipOfTheDayFixture : public ::testing::Test {
protected:
    TipOfTheDayFixture() { settings.SetStore(&store); }

    void WriteTips(const std::string& bytes) { TempFolder::Write(path, bytes); }

    // The tip texts of one showing: the first tip and then count times "Next Tip".
    std::vector<std::string> Show(int next) {
        CTipOfTheDay tips(settings, files, path);
        std::vector<std::string> shown{tips.Current().text};
        for (int i = 0; i < next; ++i) {
            tips.Next();
            shown.push_back(tips.Current().text);
        }
        return shown;
    }

    TempFolder folder;
    std::string path = folder.File("Tips.txt");
    MemorySettingsStore store;
    CAppSettings settings;
    FakeFileSystem files;
};

using Texts = std::vector<std::string>;

}  // namespace

TEST(TipsFile, SkipsWhatIsNotATipLine) {
    struct Case {
        const char* name;
        std::string bytes;
        Texts expected;  // the tip lines of one pass, in order
    };
    const Case cases[] = {
        {"comment, blank, space, TAB", "; comment\n\n one\n\ttwo\nfirst\nsecond\n", {"first", "second"}},
        {"CR LF line ends", "; c\r\n\r\nfirst\r\nsecond\r\n", {"first", "second"}},
        {"no final line end", "first\nsecond", {"first", "second"}},
        {"field line end kept off", "text\theader\n", {"text\theader"}},
        {"a long line in pieces", std::string(999, 'a') + std::string(5, 'b') + "\n", {std::string(999, 'a'), "bbbbb"}},
        {"a piece that starts with a space is skipped",
         std::string(999, 'a') + " tail\nnext\n",
         {std::string(999, 'a'), "next"}},
        {"exactly a piece and its line end", std::string(998, 'c') + "\nnext\n", {std::string(998, 'c'), "next"}},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        TempFolder::Write(folder.File("Tips.txt"), c.bytes);
        CTipsFile file(CStandardFileSystem::Instance());
        ASSERT_FALSE(file.Open(folder.File("Tips.txt"))) << c.name;
        Texts read;
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            read.push_back(file.NextTipLine().value_or("(none)"));
        EXPECT_EQ(read, c.expected) << c.name;
        // One more wraps to the first.
        EXPECT_EQ(file.NextTipLine().value_or("(none)"), c.expected.front()) << c.name;
    }
}

TEST(TipsFile, AFileWithoutTipLinesEndsTheSearch) {
    for (const std::string bytes : {"", "; only comments\n\n  \n", "\t\n;\n"}) {
        TempFolder folder;
        TempFolder::Write(folder.File("Tips.txt"), bytes);
        CTipsFile file(CStandardFileSystem::Instance());
        ASSERT_FALSE(file.Open(folder.File("Tips.txt")));
        ASSERT_TRUE(file.Seek(1000));
        const std::size_t start = file.Position();
        EXPECT_FALSE(file.NextTipLine()) << bytes;
        EXPECT_EQ(file.Position(), start);
    }
}

TEST_F(TipOfTheDayFixture, MovesOneTipAShowingAndWraps) {
    WriteTips("; tips\nA\nB\n\nC\n");
    EXPECT_EQ(Show(1), (Texts{"A", "B"}));
    EXPECT_EQ(Show(2), (Texts{"C", "A", "B"}));
    EXPECT_EQ(Show(0), (Texts{"C"}));
    EXPECT_EQ(store.ints.at({"Tip", "FilePos"}), 14);
}

TEST_F(TipOfTheDayFixture, OneTipIsShownEveryTime) {
    WriteTips("Only\tHead\n");
    EXPECT_EQ(Show(2), (Texts{"Only", "Only", "Only"}));
    EXPECT_EQ(Show(0), (Texts{"Only"}));
    CTipOfTheDay tips(settings, files, path);
    EXPECT_EQ(tips.Current().header, "Head");
    EXPECT_TRUE(tips.CanShowNext());
}

TEST_F(TipOfTheDayFixture, ASavedFileStartsOverAtItsFirstTip) {
    WriteTips("A\nB\nC\n");
    EXPECT_EQ(Show(1), (Texts{"A", "B"}));
    const std::string before = store.strings.at({"Tip", "TimeStamp"});
    EXPECT_EQ(before, FileTimeStamp(path));

    // The same content saved anew: only its time changes.
    WriteTips("A\nB\nC\n");
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
    EXPECT_EQ(Show(0), (Texts{"A"}));
    EXPECT_NE(store.strings.at({"Tip", "TimeStamp"}), before);
    EXPECT_EQ(Show(0), (Texts{"B"}));
}

TEST_F(TipOfTheDayFixture, TheTimeStampHasTheCtimeForm) {
    std::tm local{};
    local.tm_year = 2010 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 7;
    local.tm_wday = 2;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 3;
    EXPECT_EQ(CtimeText(local), "Tue Dec  7 09:05:03 2010");
    WriteTips("A\n");
    // Taken twice, it reads the same: a file that did not change never starts over.
    EXPECT_EQ(FileTimeStamp(path), FileTimeStamp(path));
    EXPECT_EQ(FileTimeStamp(path).size(), 24u);
}

TEST_F(TipOfTheDayFixture, AMissingFileSaysSoAndKeepsThePosition) {
    store.ints[{"Tip", "FilePos"}] = 7;
    {
        CTipOfTheDay tips(settings, files, path);
        EXPECT_EQ(tips.Current().header, "Oops!");
        EXPECT_EQ(tips.Current().text, "Tips file does not exist in the prescribed directory");
        EXPECT_FALSE(tips.CanShowNext());
        tips.Next();
        EXPECT_EQ(tips.Current().header, "Oops!");
    }
    EXPECT_EQ(store.ints.at({"Tip", "FilePos"}), 7);
}

TEST_F(TipOfTheDayFixture, AFileOfCommentsOnlyShowsNoTip) {
    WriteTips("; nothing yet\n\n");
    CTipOfTheDay tips(settings, files, path);
    EXPECT_EQ(tips.Current().text, "The tips file holds no tips");
    EXPECT_FALSE(tips.CanShowNext());
    EXPECT_EQ(tips.TakeTrouble(), CTipOfTheDay::Trouble::None);
}

TEST_F(TipOfTheDayFixture, AnUnreachablePositionIsTroubleThenTheFirstTip) {
    WriteTips("A\nB\n");
    EXPECT_EQ(Show(0), (Texts{"A"}));
    store.ints[{"Tip", "FilePos"}] = -5;
    CTipOfTheDay tips(settings, files, path);
    EXPECT_EQ(tips.TakeTrouble(), CTipOfTheDay::Trouble::ReadingFile);
    EXPECT_EQ(tips.TakeTrouble(), CTipOfTheDay::Trouble::None);
    EXPECT_EQ(tips.Current().text, "A");
}

TEST_F(TipOfTheDayFixture, AStartUpChoiceIsKeptOnlyWhenSaved) {
    WriteTips("A\n");
    EXPECT_TRUE(CTipOfTheDay(settings, files, path).ShowAtStartUp());
    CTipOfTheDay(settings, files, path).SaveShowAtStartUp(false);
    EXPECT_EQ(store.ints.at({"Tip", "StartUp"}), 1);
    EXPECT_FALSE(CTipOfTheDay(settings, files, path).ShowAtStartUp());
    CTipOfTheDay(settings, files, path).SaveShowAtStartUp(true);
    EXPECT_TRUE(CTipOfTheDay(settings, files, path).ShowAtStartUp());
}

TEST(ShippedTips, EveryLineIsAWholeTipWithItsFooter) {
    CTipsFile file(CStandardFileSystem::Instance());
    ASSERT_FALSE(file.Open(QUILLMERE_SHIPPED_TIPS));
    std::vector<Tip> tips;
    for (;;) {
        const std::string line = file.NextTipLine().value_or("");
        ASSERT_LT(line.size(), CTipsFile::kMaxPiece);
        if (!tips.empty() && Tip::FromLine(line) == tips.front())
            break;
        tips.push_back(Tip::FromLine(line));
        ASSERT_LE(tips.size(), 100u);
    }
    for (const Tip& tip : tips) {
        EXPECT_FALSE(tip.text.empty());
        EXPECT_FALSE(tip.footer.empty()) << tip.text;
        EXPECT_FALSE(tip.header.empty()) << tip.text;
        EXPECT_EQ(tip.helpTopic, 0) << tip.text;
    }
}
