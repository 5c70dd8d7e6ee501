// The schedule's costs against its size: one refresh, loading and saving.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fakes/Fakes.h"
#include "fakes/TempFolder.h"
#include "platform/linux/PosixFileSystem.h"
#include "schedule/PlainScheduleRows.h"
#include "schedule/ScheduleFile.h"
#include "schedule/ScheduleList.h"
#include "schedule/ScheduleRefresher.h"
#include "settings/AppSettings.h"
#include "system/ISoundPlayer.h"

using namespace quillmere;
using namespace quillmere::test;

namespace {

class SilentSound : public ISoundPlayer {
public:
    void PlayFileAsync(const std::string&) override {}
};

void Fill(CScheduleList& list, const FakeClock& clock, int count) {
    for (int i = 0; i < count; ++i)
        list.AddScheduledActionAt(1 + i % 15, true, clock.Now().AddSeconds(3600 + static_cast<long long>(i) * 37));
}

// The rows as the window holds them: a screenful of them in view.
class OnScreenRows : public CPlainScheduleRows {
public:
    static constexpr int kRowsInView = 30;
    RowSpan VisibleRows() const override { return {0, std::min(Count(), kRowsInView)}; }
};

// A schedule of the given number of rows, none of them due, with fake services.
struct Schedule {
    explicit Schedule(int count) {
        settings.SetStore(&store);
        Fill(list, clock, count);
    }
    FakeClock clock;
    FakeDateTimeText dateTime;
    MemorySettingsStore store;
    CAppSettings settings;
    SilentSound sound;
    OnScreenRows rows;
    CScheduleList list{rows, clock, dateTime};
};

// One tick over rows none of which is due, a screenful of them in view.
void BM_RefreshSchedule(benchmark::State& state) {
    Schedule s(static_cast<int>(state.range(0)));
    CScheduleRefresher refresher(s.rows, s.clock, s.dateTime, s.settings, s.sound, [](ActionCode) {});
    refresher.RefreshSchedule();  // the steady state: texts already parsed once
    long long tick = 0;
    for (auto _ : state) {
        // Back and forth, so the texts change but no entry ever falls due.
        s.clock.Advance(tick++ % 2 == 0 ? 1 : -1);
        refresher.RefreshSchedule();
    }
    if (s.rows.Count() != state.range(0))
        state.SkipWithError("an entry fired");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RefreshSchedule)->Arg(10)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The first tick after loading: every text parsed and the index built.
void BM_FirstRefresh(benchmark::State& state) {
    Schedule s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CScheduleRefresher refresher(s.rows, s.clock, s.dateTime, s.settings, s.sound, [](ActionCode) {});
        refresher.RefreshSchedule();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FirstRefresh)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SaveSchedule(benchmark::State& state) {
    TempFolder folder;
    Schedule s(static_cast<int>(state.range(0)));
    const CPosixFileSystem files;
    const CScheduleFile file(folder.File("Actions.txt"), &files);
    for (auto _ : state)
        benchmark::DoNotOptimize(file.SaveSchedule(s.rows));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(std::filesystem::file_size(file.Path())));
}
BENCHMARK(BM_SaveSchedule)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LoadSchedule(benchmark::State& state) {
    TempFolder folder;
    Schedule s(static_cast<int>(state.range(0)));
    CScheduleFile file(folder.File("Actions.txt"));
    file.SaveSchedule(s.rows);
    for (auto _ : state) {
        CPlainScheduleRows rows;
        CScheduleList list(rows, s.clock, s.dateTime);
        file.LoadSchedule(list);
        benchmark::DoNotOptimize(rows.Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadSchedule)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
