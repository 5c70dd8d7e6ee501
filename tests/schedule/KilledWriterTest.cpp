#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <thread>

#include "fakes/Fakes.h"
#include "fakes/TempFolder.h"
#include "schedule/PlainScheduleRows.h"
#include "schedule/ScheduleFile.h"
#include "schedule/ScheduleList.h"

using namespace quillmere;
using namespace quillmere::test;

namespace {

void Fill(CPlainScheduleRows& rows, const FakeClock& clock, int count, int step) {
    FakeDateTimeText dateTime;
    CScheduleList list(rows, clock, dateTime);
    for (int i = 0; i < count; ++i)
        list.AddScheduledActionAt(1 + i % 15, true, clock.Now().AddSeconds(60 + static_cast<long long>(i) * step));
}

}  // namespace

// A writer killed at any moment leaves the old or the new schedule, never a torn one.
TEST(ScheduleFileCrash, AKilledWriterLeavesAWholeSchedule) {
    TempFolder folder;
    const CScheduleFile file(folder.File("Actions.txt"));
    FakeClock clock;
    CPlainScheduleRows first;
    CPlainScheduleRows second;
    Fill(first, clock, 3000, 17);
    Fill(second, clock, 2500, 29);
    const std::string firstBytes = CScheduleFile::FormatRecords(first);
    const std::string secondBytes = CScheduleFile::FormatRecords(second);
    const auto firstRecords = CScheduleFile::ParseRecords(firstBytes);
    const auto secondRecords = CScheduleFile::ParseRecords(secondBytes);
    ASSERT_EQ(firstRecords.size(), 3000u);
    ASSERT_EQ(secondRecords.size(), 2500u);
    // Kills spread over a few saves' time, measured here so slow builds get their share.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(file.SaveSchedule(first));
    const auto saveMicroseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count() / 5;
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<long long> delayMicroseconds(0, std::max<long long>(1000, 3 * saveMicroseconds));
    int sawFirst = 0;
    int sawSecond = 0;
    int killedInsideTheFile = 0;
    int tornTemporaries = 0;
    // At least 200 kills, and more until 10 of them have hit a save inside its file work.
    for (int round = 0; round < 2000 && (round < 200 || killedInsideTheFile < 10); ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(ready[0]);
            const char go = 1;
            if (write(ready[1], &go, 1) != 1)
                _exit(3);
            // Writers start with either schedule by turns, so both land even when a writer
            // is killed after its first save.
            for (unsigned n = static_cast<unsigned>(round);; ++n) {
                if (!file.SaveSchedule(n % 2 == 0 ? second : first))
                    _exit(2);
            }
        }
        close(ready[1]);
        // The kill's moment is counted from the writer's start, not from the fork.
        char go = 0;
        const bool started = read(ready[0], &go, 1) == 1;
        close(ready[0]);
        if (started)
            std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        // Killed before any check, so a failing check never leaves a writer running.
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(started);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer gave up with " << WEXITSTATUS(status);

        const std::string bytes = TempFolder::Read(file.Path());
        const auto records = CScheduleFile::ParseRecords(bytes);
        ASSERT_TRUE(records == firstRecords || records == secondRecords)
            << "kill " << round << ": " << bytes.size() << " bytes, " << records.size() << " records";
        ASSERT_TRUE(bytes == firstBytes || bytes == secondBytes);
        (records == firstRecords ? sawFirst : sawSecond)++;

        // A temporary file left over means the writer died between creating it and
        // putting it in place: where an in-place writer would have left a torn file.
        if (std::filesystem::exists(file.TemporaryPath())) {
            ++killedInsideTheFile;
            const std::string partial = TempFolder::Read(file.TemporaryPath());
            if (partial != firstBytes && partial != secondBytes)
                ++tornTemporaries;
        }
    }
    EXPECT_GT(sawFirst, 0);
    EXPECT_GT(sawSecond, 0);
    EXPECT_GT(killedInsideTheFile, 0);
    std::cout << "kills leaving the first schedule " << sawFirst << ", the second " << sawSecond
              << "; inside a save's file work " << killedInsideTheFile << ", with a torn temporary file "
              << tornTemporaries << "\n";
}
