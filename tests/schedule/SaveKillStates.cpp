#include "SaveKillStates.h"

#include <cstdio>

#include "daily/DailyActionsFile.h"
#include "fakes/Fakes.h"
#include "fakes/TempFolder.h"
#include "schedule/ScheduleFile.h"
#include "schedule/ScheduleList.h"
#include "settings/StringTable.h"

namespace quillmere::test::save_kill {
namespace {

// Every change's entries lie after this moment, so a load keeps them all.
const FakeClock& Clock() {
    static const FakeClock clock;
    return clock;
}

// A change's number is in the first record's time, a day per change: the file is read
// first, then compared whole with what that change saved.
Moment FirstMoment(long long change) { return Clock().Now().AddSeconds(3600 + change * 86400); }

}  // namespace

CPlainScheduleRows ScheduleFor(long long change) {
    CPlainScheduleRows rows;
    FakeDateTimeText dateTime;
    CScheduleList list(rows, Clock(), dateTime);
    for (int i = 0; i < kScheduleRows; ++i)
        list.AddScheduledActionAt(1 + static_cast<int>((change + i) % 15), true,
                                  FirstMoment(change).AddSeconds(i * 61));
    return rows;
}

std::vector<DailyAction> DailyFor(long long change) {
    std::vector<DailyAction> actions;
    FakeDateTimeText dateTime;
    for (int i = 0; i < kDailyEntries; ++i) {
        const Moment at = Moment::FromCivil(2010, 12, 17, 0, 0, 0).AddSeconds(i * 60 + 1);
        actions.push_back({dateTime.FormatTime(at), i % 2 ? "Stand By Computer" : "ShutDown Computer",
                           "change " + std::to_string(change) + " entry " + std::to_string(i)});
    }
    return actions;
}

std::optional<long long> ScheduleChangeIn(const std::string& path) {
    CScheduleFile file(path);
    CPlainScheduleRows rows;
    FakeDateTimeText dateTime;
    CScheduleList list(rows, Clock(), dateTime);
    const ScheduleLoadResult loaded = file.LoadSchedule(list);
    if (loaded.state != ScheduleLoadResult::State::Read || loaded.keptLines != 0 || rows.Count() == 0)
        return std::nullopt;
    const auto records = CScheduleFile::ParseRecords(TempFolder::Read(path));
    if (records.empty())
        return std::nullopt;
    const auto at = dateTime.Parse(records.front().timeText);
    if (!at)
        return std::nullopt;
    const long long change = (at->WholeSeconds() - FirstMoment(0).WholeSeconds()) / 86400;
    if (rows.Count() != kScheduleRows ||
        records != CScheduleFile::ParseRecords(CScheduleFile::FormatRecords(ScheduleFor(change))))
        return std::nullopt;
    return change;
}

std::optional<long long> DailyChangeIn(const std::string& path) {
    const FakeDateTimeText dateTime;
    CDailyActionsFile file(path, dateTime);
    CStringTable table;
    file.LoadDailyActions(table);
    const auto first = table.Lookup(DailyFor(0).front().timeText);
    long long change = 0;
    if (!first || std::sscanf(first->c_str(), "%*[^\t]\tchange %lld", &change) != 1)
        return std::nullopt;
    CStringTable expected;
    for (const auto& [timeText, value] :
         CDailyActionsFile::Parse(CDailyActionsFile::Format(DailyFor(change)), dateTime).entries)
        expected.Set(timeText, value);
    if (table.Entries() != expected.Entries())
        return std::nullopt;
    return change;
}

}  // namespace quillmere::test::save_kill
