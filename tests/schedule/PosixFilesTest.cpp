#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>

#include "engine/ActionLog.h"
#include "fakes/Fakes.h"
#include "fakes/TempFolder.h"
#include "platform/linux/PosixFileSystem.h"
#include "schedule/PlainScheduleRows.h"
#include "schedule/ScheduleFile.h"
#include "schedule/ScheduleList.h"
#include "settings/AppSettings.h"
#include "settings/FileError.h"

using namespace quillmere;
using namespace quillmere::test;

namespace fs = std::filesystem;

namespace {

// Lets anything that waits on the FIFO go on: a reader waits for a writer and the other
// way round.
void Release(const std::string& fifo) {
    for (const int mode : {O_WRONLY, O_RDONLY}) {
        const int fd = ::open(fifo.c_str(), mode | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
}

}  // namespace

// A FIFO in the place of the schedule or of the log is reported and left alone; nothing
// waits on it, with the standard file operations and with the POSIX ones.
TEST(PosixFiles, AFifoInPlaceOfTheScheduleOrTheLogBlocksNothing) {
    TempFolder folder;
    FakePaths paths;
    paths.dataFolder = folder.Path();
    CAppSettings settings;
    settings.SetPaths(&paths);
    const std::string schedule = settings.GetScheduleFilePath();
    const std::string logPath = settings.GetLogFilePath();
    ASSERT_EQ(::mkfifo(schedule.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(logPath.c_str(), 0600), 0);

    auto work = std::async(std::launch::async, [&] {
        const CPosixFileSystem posix;
        FakeClock clock;
        FakeDateTimeText dateTime;
        for (const IFileSystem* files :
             {static_cast<const IFileSystem*>(nullptr), static_cast<const IFileSystem*>(&posix)}) {
            CPlainScheduleRows rows;
            CScheduleList list(rows, clock, dateTime);
            CScheduleFile file(schedule, files);
            const ScheduleLoadResult load = file.LoadSchedule(list);
            EXPECT_EQ(load.state, ScheduleLoadResult::State::NotRead);
            EXPECT_EQ(load.error, FileError::NotRegular);
            list.AddScheduledAction(action::StandBy, 0, 0, 1, 0, true);
            EXPECT_FALSE(file.SaveSchedule(rows));
            EXPECT_FALSE(CScheduleFile(schedule, files).SaveSchedule(rows));
        }
        CActionLog log([&] { return logPath; }, clock, dateTime);
        int reports = 0;
        log.SetFailureReporter([&](const std::string&, const std::error_code&) { ++reports; });
        EXPECT_FALSE(log.WriteLog("Quillmere Starting..."));
        EXPECT_FALSE(log.WriteLog("Quillmere Closing..."));
        EXPECT_EQ(reports, 1);
        EXPECT_FALSE(settings.ClearLog());
    });
    if (work.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "blocked on a FIFO";
        while (work.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            Release(schedule);
            Release(logPath);
        }
    }
    work.get();
    EXPECT_EQ(fs::status(schedule).type(), fs::file_type::fifo);
    EXPECT_EQ(fs::status(logPath).type(), fs::file_type::fifo);
}

// The temporary file is made new: a link planted at its name is not followed.
TEST(PosixFiles, ANewFileIsNeverWrittenThroughAPlantedLink) {
    TempFolder folder;
    const std::string victim = folder.File("victim");
    TempFolder::Write(victim, "keep");
    fs::create_symlink(victim, folder.File("Actions.txt.tmp"));
    const CPosixFileSystem posix;
    EXPECT_EQ(posix.WriteNewFile(folder.File("Actions.txt.tmp"), "bytes", std::nullopt), std::errc::file_exists);
    EXPECT_EQ(TempFolder::Read(victim), "keep");

    // Through the saver the planted link is removed as a leftover, never written through.
    FakeClock clock;
    FakeDateTimeText dateTime;
    CPlainScheduleRows rows;
    CScheduleList list(rows, clock, dateTime);
    list.AddScheduledAction(action::StandBy, 0, 0, 1, 0, true);
    EXPECT_TRUE(CScheduleFile(folder.File("Actions.txt"), &posix).SaveSchedule(rows));
    EXPECT_EQ(TempFolder::Read(victim), "keep");
    EXPECT_EQ(TempFolder::Read(folder.File("Actions.txt")), "10 1 12/17/2010 10:02:02 PM\r\r\n");
}
