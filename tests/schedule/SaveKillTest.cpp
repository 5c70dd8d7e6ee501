#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>

#include "SaveKillStates.h"
#include "daily/DailyActionsFile.h"
#include "fakes/Fakes.h"
#include "fakes/TempFolder.h"
#include "platform/linux/PosixFileSystem.h"
#include "schedule/ScheduleFile.h"
#include "settings/FileSaver.h"

using namespace quillmere;
using namespace quillmere::test;

namespace {

using Clock = std::chrono::steady_clock;

// The writer's reports: its ready mark (0) and each completed change's number.
class Reports {
public:
    explicit Reports(int fd) : fd_(fd) {}
    // Reads what arrives until the deadline, or until the pipe ends when there is none.
    // False once the pipe has ended.
    bool ReadUntil(std::optional<Clock::time_point> deadline) {
        for (;;) {
            timespec wait{};
            if (deadline) {
                const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(*deadline - Clock::now());
                if (left.count() <= 0)
                    return true;
                wait.tv_sec = static_cast<time_t>(left.count() / 1000000000);
                wait.tv_nsec = static_cast<long>(left.count() % 1000000000);
            }
            pollfd p{fd_, POLLIN, 0};
            if (ppoll(&p, 1, deadline ? &wait : nullptr, nullptr) < 0)
                return false;
            if (!(p.revents & (POLLIN | POLLHUP)))
                continue;
            std::int64_t value = 0;
            const ssize_t got = read(fd_, &value, sizeof value);
            if (got != static_cast<ssize_t>(sizeof value))
                return false;
            ready_ = true;
            last_ = std::max<long long>(last_, value);
            if (deadline && value == 0 && !readyAt_) {
                readyAt_ = Clock::now();
                return true;
            }
        }
    }
    bool Ready() const { return ready_; }
    long long Last() const { return last_; }
    void StartFrom(long long last) { last_ = last; }

private:
    int fd_;
    bool ready_ = false;
    std::optional<Clock::time_point> readyAt_;
    long long last_ = 0;
};

// The state a file must hold: the last completed change of its kind, or the one in progress.
bool Holds(std::optional<long long> found, long long lastCompleted, long long parity, int& older, int& newer) {
    long long completed = lastCompleted;
    while (completed > 0 && completed % 2 != parity)
        --completed;
    const long long inProgress = lastCompleted + 1;
    if (!found)
        return false;
    if (*found < completed)
        ++older;
    else if (*found != completed && !(*found == inProgress && inProgress % 2 == parity))
        ++newer;
    return true;
}

}  // namespace

// A writer killed at any moment of its schedule and daily saves leaves both files whole,
// each holding the last change whose save had returned, or the one it was saving.
TEST(SaveKills, AKilledWriterLosesNoCompletedChange) {
    TempFolder folder;
    const std::string schedulePath = folder.File("Actions.txt");
    const std::string dailyPath = folder.File("Quillmere_Daily_Actions.txt");
    const CPosixFileSystem files;
    const CScheduleFile schedule(schedulePath, &files);
    const FakeDateTimeText dateTime;
    const CDailyActionsFile daily(dailyPath, dateTime, &files);

    // Changes 1 and 2 are in place before the first writer starts. The delays spread
    // over a few saves' time, timed here (the quickest of a few, so a busy moment does
    // not stretch the run), within bounds that keep the run short on a slow disk.
    long long pairMicroseconds = 0;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        ASSERT_TRUE(schedule.SaveSchedule(save_kill::ScheduleFor(1)));
        ASSERT_FALSE(daily.Save(save_kill::DailyFor(2)));
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
        pairMicroseconds = i == 0 ? took : std::min<long long>(pairMicroseconds, took);
    }
    ASSERT_EQ(save_kill::ScheduleChangeIn(schedulePath), 1);
    ASSERT_EQ(save_kill::DailyChangeIn(dailyPath), 2);

    const unsigned seed = 20101217;
    std::mt19937 random(seed);
    std::uniform_int_distribution<long long> delayMicroseconds(
        0, std::clamp<long long>(3 * pairMicroseconds, 2000, 20000));

    constexpr int kKills = 1000;
    long long onDisk = 2;
    long long lastCompleted = 2;
    int unparseable = 0;
    int older = 0;
    int newer = 0;
    int insideAFile = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int pipeEnds[2];
        ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
        const std::string first = std::to_string(onDisk + 1);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(pipeEnds[0]);
            const int fd = dup(pipeEnds[1]);  // without close-on-exec
            const std::string report = std::to_string(fd);
            execl(SAVE_KILL_WRITER, SAVE_KILL_WRITER, schedulePath.c_str(), dailyPath.c_str(), first.c_str(),
                  report.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeEnds[1]);
        Reports reports(pipeEnds[0]);
        reports.StartFrom(onDisk);
        // The delay counts from the writer's ready mark; reports are read while it runs so
        // the pipe never fills.
        const bool ready = reports.ReadUntil(Clock::now() + std::chrono::seconds(20)) && reports.Ready();
        if (ready)
            reports.ReadUntil(Clock::now() + std::chrono::microseconds(delayMicroseconds(random)));
        // Killed before any check, so a failing check never leaves a writer running.
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        reports.ReadUntil(std::nullopt);
        close(pipeEnds[0]);
        ASSERT_TRUE(ready) << "the writer did not start";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer gave up with " << WEXITSTATUS(status);
        lastCompleted = reports.Last();

        const auto inSchedule = save_kill::ScheduleChangeIn(schedulePath);
        const auto inDaily = save_kill::DailyChangeIn(dailyPath);
        const int olderBefore = older;
        const int newerBefore = newer;
        unparseable += Holds(inSchedule, lastCompleted, 1, older, newer) ? 0 : 1;
        unparseable += Holds(inDaily, lastCompleted, 0, older, newer) ? 0 : 1;
        ASSERT_TRUE(inSchedule && inDaily) << "kill " << kill << ": a file does not read whole";
        ASSERT_EQ(older, olderBefore) << "kill " << kill << ": last completed " << lastCompleted << ", schedule "
                                      << *inSchedule << ", daily " << *inDaily;
        ASSERT_EQ(newer, newerBefore) << "kill " << kill << ": last completed " << lastCompleted << ", schedule "
                                      << *inSchedule << ", daily " << *inDaily;
        onDisk = std::max(*inSchedule, *inDaily);
        if (std::filesystem::exists(schedule.TemporaryPath()) ||
            std::filesystem::exists(CFileSaver::TemporaryPathOf(dailyPath)))
            ++insideAFile;
    }
    // Enough kills land inside a save's file work for the figure to mean something.
    EXPECT_GT(insideAFile, 0);
    std::cout << "figure: " << kKills << " kills during schedule and daily-action saves (seed " << seed << ", "
              << lastCompleted - 2 << " changes completed, " << insideAFile
              << " kills inside a save's file work): " << unparseable << " unparseable, " << older
              << " older than the last completed change, " << newer << " newer than the change in progress"
              << std::endl;
}
