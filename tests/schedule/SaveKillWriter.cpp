// The writer that SaveKillTest kills: saves change after change through the program's own
// save code, odd changes to the schedule and even ones to the daily actions file, and
// reports each change's number on a pipe once its save has returned.
//
//   save_kill_writer SCHEDULE DAILY FIRST_CHANGE REPORT_FD

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "SaveKillStates.h"
#include "daily/DailyActionsFile.h"
#include "fakes/Fakes.h"
#include "platform/linux/PosixFileSystem.h"
#include "schedule/ScheduleFile.h"

using namespace quillmere;
using namespace quillmere::test;

namespace {

bool Report(int fd, std::int64_t value) {
    // Eight bytes are below PIPE_BUF: the parent reads each report whole.
    return write(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5)
        return 2;
    const CPosixFileSystem files;
    const CScheduleFile schedule(argv[1], &files);
    const FakeDateTimeText dateTime;
    const CDailyActionsFile daily(argv[2], dateTime, &files);
    const long long first = std::atoll(argv[3]);
    const int fd = std::atoi(argv[4]);
    // Ready: the parent counts its delay from here.
    if (!Report(fd, 0))
        return 3;
    for (long long change = first;; ++change) {
        const bool saved = change % 2 ? schedule.SaveSchedule(save_kill::ScheduleFor(change))
                                      : !daily.Save(save_kill::DailyFor(change));
        if (!saved)
            return 4;
        if (!Report(fd, change))
            return 3;
    }
}
