#include "schedule/ScheduleRefresher.h"

#include <exception>
#include <utility>

#include "engine/IClock.h"
#include "schedule/IScheduleRows.h"
#include "schedule/ISoundPlayer.h"
#include "schedule/ScheduledAction.h"
#include "schedule/TimeRemaining.h"
#include "settings/AppSettings.h"
#include "settings/IDateTimeText.h"
#include "settings/SettingsKeys.h"

namespace quillmere {

// Clears the busy flag however the walk ends, an exception from an action included,
// unless the refresher is gone by then.
class CScheduleRefresher::BusyScope {
public:
    BusyScope(CScheduleRefresher& owner, std::weak_ptr<int> alive) : owner_(owner), alive_(std::move(alive)) {
        owner_.busy_ = true;
    }
    ~BusyScope() {
        if (!alive_.expired())
            owner_.busy_ = false;
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    CScheduleRefresher& owner_;
    std::weak_ptr<int> alive_;
};

CScheduleRefresher::CScheduleRefresher(IScheduleRows& rows, const IClock& clock, const IDateTimeText& dateTime,
                                       const CAppSettings& settings, ISoundPlayer& sound, RunActionFunction runAction)
    : rows_(rows),
      clock_(clock),
      dateTime_(dateTime),
      settings_(settings),
      sound_(sound),
      runAction_(std::move(runAction)),
      life_(std::make_shared<int>(0)) {}

CScheduleRefresher::~CScheduleRefresher() { life_.reset(); }

void CScheduleRefresher::Detach() {
    detached_ = true;
    cache_.clear();
}

void CScheduleRefresher::RefreshSchedule() {
    const std::weak_ptr<int> alive = life_;

    // Callbacks run on copies: the refresher, and with it the stored function, may be
    // destroyed while one runs.
    if (dailyCheck_) {
        const Hook check = dailyCheck_;
        check();
        if (alive.expired())
            return;
    }
    if (busy_ || detached_)
        return;

    const BusyScope busy(*this, alive);
    Moment now = clock_.Now();
    if (cache_.size() > static_cast<std::size_t>(rows_.Count()))
        cache_.resize(static_cast<std::size_t>(rows_.Count()));

    int row = 0;
    while (row < rows_.Count()) {
        if (!schedule_row::IsEnabledState(rows_.Text(row, schedule_row::kState))) {
            ++row;
            continue;
        }
        const std::optional<Moment> at = ExecutionTime(row);
        const double span = at ? *at - now : 0.0;
        if (!at || !IsValidSpan(span)) {
            ++row;
            continue;
        }
        const SpanParts parts = SplitSpan(span);
        if (!parts.IsDue()) {
            FormatTimeRemaining(parts, remaining_);
            rows_.SetText(row, schedule_row::kTimeRemaining, remaining_);
            ++row;
            continue;
        }

        const ActionCode code = rows_.Code(row);
        const std::string text = cache_[static_cast<std::size_t>(row)].text;
        PlaySound();
        std::exception_ptr failure;
        if (runAction_) {
            const RunActionFunction run = runAction_;
            try {
                run(code);
            } catch (...) {
                failure = std::current_exception();
            }
            if (alive.expired())
                return;
        }
        if (detached_) {
            if (failure)
                std::rethrow_exception(failure);
            return;
        }

        // Used up whether the action went ahead or was cancelled. The walk goes on with
        // the row that followed, which now stands at the fired row's place.
        const int fired = FindFiredRow(row, code, text);
        if (fired >= 0) {
            rows_.Remove(fired);
            if (static_cast<std::size_t>(fired) < cache_.size())
                cache_.erase(cache_.begin() + fired);
            if (fired < row)
                --row;
            if (rowRemoved_) {
                const Hook removed = rowRemoved_;
                removed();
                if (alive.expired() || detached_)
                    return;
            }
        }
        // A failed action is used up too, or it would fire again every second.
        if (failure)
            std::rethrow_exception(failure);
        // The action may have taken minutes.
        now = clock_.Now();
    }
}

std::optional<Moment> CScheduleRefresher::ExecutionTime(int row) {
    const auto index = static_cast<std::size_t>(row);
    if (index >= cache_.size())
        cache_.resize(index + 1);
    CachedTime& cached = cache_[index];
    if (!cached.parsed || !rows_.TextEquals(row, schedule_row::kExecuteAt, cached.text)) {
        cached.text = rows_.Text(row, schedule_row::kExecuteAt);
        cached.moment = cached.text.empty() ? std::nullopt : dateTime_.Parse(cached.text);
        cached.parsed = true;
    }
    return cached.moment;
}

void CScheduleRefresher::PlaySound() {
    // Read afresh at every firing: the add/edit dialog may have changed them.
    if (settings_.GetInt(Setting::RunWav) == 0)
        return;
    const std::string file = settings_.GetString(Setting::WavFile);
    if (!file.empty())
        sound_.PlayFileAsync(file);
}

int CScheduleRefresher::FindFiredRow(int at, ActionCode code, const std::string& text) const {
    const auto matches = [&](int row) {
        return rows_.Code(row) == code && rows_.Text(row, schedule_row::kExecuteAt) == text;
    };
    if (at < rows_.Count() && matches(at))
        return at;
    // The rows changed while the action ran: remove the entry that fired, not whatever
    // stands at its place now.
    for (int row = 0; row < rows_.Count(); ++row) {
        if (matches(row))
            return row;
    }
    return -1;
}

}  // namespace quillmere
