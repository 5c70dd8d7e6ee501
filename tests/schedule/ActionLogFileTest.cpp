#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ActionLog.h"
#include "fakes/Fakes.h"
#include "fakes/TempFolder.h"
#include "settings/FileError.h"

using namespace quillmere;
using namespace quillmere::test;

namespace fs = std::filesystem;

// A log that cannot be written loses its lines without a word per line: one report when
// it stops taking lines, another only after it has taken one again.
TEST(ActionLogFile, ALogThatCannotBeWrittenIsReportedOncePerOutage) {
    TempFolder folder;
    FakeClock clock;
    FakeDateTimeText dateTime;
    std::string path = folder.File("Quillmere.txt");
    CActionLog log([&path] { return path; }, clock, dateTime);
    std::vector<std::error_code> reports;
    log.SetFailureReporter([&](const std::string& at, const std::error_code& reason) {
        EXPECT_EQ(at, path);
        reports.push_back(reason);
    });

    fs::create_directory(path);  // a folder in the log's place
    EXPECT_FALSE(log.WriteLog("one"));
    EXPECT_FALSE(log.WriteLog("two"));
    EXPECT_EQ(reports, std::vector<std::error_code>{FileError::NotRegular});
    EXPECT_TRUE(fs::is_directory(path));

    fs::remove(path);
    EXPECT_TRUE(log.WriteLog("three"));
    EXPECT_EQ(TempFolder::Read(path), "12/17/2010 10:01:02 PM three\r\n");

    path = folder.File("missing") + "/Quillmere.txt";
    EXPECT_FALSE(log.WriteLog("four"));
    EXPECT_FALSE(log.WriteLog("five"));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1], std::errc::no_such_file_or_directory);
}
