#include "schedule/ScheduleRefresher.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_map>
#include <utility>

#include "schedule/IScheduleRows.h"
#include "schedule/ScheduledAction.h"
#include "schedule/TimeRemaining.h"
#include "settings/AppSettings.h"
#include "settings/SettingsKeys.h"
#include "system/IClock.h"
#include "system/IDateTimeText.h"
#include "system/ISoundPlayer.h"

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
    entries_.clear();
    byTime_.clear();
    noted_.clear();
    synced_ = false;
}

void CScheduleRefresher::NoteTime(const std::string& text, const Moment& at) {
    if (!detached_)
        noted_.insert_or_assign(text, at);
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
    Sync();
    Moment now = clock_.Now();
    int from = 0;
    for (;;) {
        int row = NextDueRow(now, from);
        if (row < 0)
            break;

        const ActionCode code = rows_.Code(row);
        const std::string text = entries_[static_cast<std::size_t>(row)].text;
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
            // What is known of the rows still holds when nothing else changed them.
            const bool known = synced_ && rows_.Revision() == revision_;
            rows_.Remove(fired);
            if (known) {
                Forget(fired);
                revision_ = rows_.Revision();
            }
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
        // The action may have taken minutes, and the rows may have changed meanwhile.
        Sync();
        now = clock_.Now();
        from = row;
    }
    WriteTexts(now);
}

void CScheduleRefresher::RefreshTexts() {
    if (detached_)
        return;
    Sync();
    WriteTexts(clock_.Now());
}

std::optional<Moment> CScheduleRefresher::NextDue() {
    if (detached_)
        return std::nullopt;
    Sync();
    const Moment now = clock_.Now();
    for (const int row : byTime_) {
        const Entry& entry = entries_[static_cast<std::size_t>(row)];
        // A time too far off to count never comes due.
        if (IsValidSpan(*entry.moment - now))
            return entry.moment;
    }
    return std::nullopt;
}

void CScheduleRefresher::Sync() {
    if (!synced_ || rows_.Revision() != revision_ || entries_.size() != static_cast<std::size_t>(rows_.Count()))
        Rebuild();
}

void CScheduleRefresher::Rebuild() {
    const int count = rows_.Count();
    std::vector<Entry> old;
    old.swap(entries_);
    entries_.resize(static_cast<std::size_t>(count));
    // Times already parsed, by their text, for rows that moved: filled at the first one.
    std::unordered_map<std::string, std::optional<Moment>> parsed;
    bool parsedFilled = false;
    for (int row = 0; row < count; ++row) {
        Entry& entry = entries_[static_cast<std::size_t>(row)];
        entry.enabled = schedule_row::IsEnabledState(rows_.Text(row, schedule_row::kState));
        if (!entry.enabled)
            continue;
        const auto index = static_cast<std::size_t>(row);
        if (index < old.size() && old[index].enabled &&
            rows_.TextEquals(row, schedule_row::kExecuteAt, old[index].text)) {
            entry.text = std::move(old[index].text);
            entry.moment = old[index].moment;
            old[index].enabled = false;
            continue;
        }
        entry.text = rows_.Text(row, schedule_row::kExecuteAt);
        if (entry.text.empty())
            continue;
        if (const auto noted = noted_.find(entry.text); noted != noted_.end()) {
            entry.moment = noted->second;
            continue;
        }
        if (!parsedFilled) {
            for (const Entry& was : old) {
                if (was.enabled && !was.text.empty())
                    parsed.emplace(was.text, was.moment);
            }
            parsedFilled = true;
        }
        const auto known = parsed.find(entry.text);
        entry.moment = known != parsed.end() ? known->second : dateTime_.Parse(entry.text);
    }

    byTime_.clear();
    for (int row = 0; row < count; ++row) {
        if (Indexed(entries_[static_cast<std::size_t>(row)]))
            byTime_.push_back(row);
    }
    std::stable_sort(byTime_.begin(), byTime_.end(), [this](int a, int b) {
        return entries_[static_cast<std::size_t>(a)].moment->days < entries_[static_cast<std::size_t>(b)].moment->days;
    });
    noted_.clear();
    revision_ = rows_.Revision();
    synced_ = true;
}

bool CScheduleRefresher::Indexed(const Entry& entry) const {
    return entry.enabled && entry.moment && std::isfinite(entry.moment->days);
}

int CScheduleRefresher::NextDueRow(const Moment& now, int from) const {
    // The due entries are the front of the index: whatever falls due first is earliest.
    int found = -1;
    for (const int row : byTime_) {
        const double span = *entries_[static_cast<std::size_t>(row)].moment - now;
        if (!IsValidSpan(span))
            continue;
        if (!SplitSpan(span).IsDue())
            break;
        if (row >= from && (found < 0 || row < found))
            found = row;
    }
    return found;
}

void CScheduleRefresher::Forget(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= entries_.size())
        return;
    entries_.erase(entries_.begin() + row);
    byTime_.erase(std::remove(byTime_.begin(), byTime_.end(), row), byTime_.end());
    for (int& at : byTime_) {
        if (at > row)
            --at;
    }
}

void CScheduleRefresher::WriteTexts(const Moment& now) {
    const IScheduleRows::RowSpan visible = rows_.VisibleRows();
    const int end = std::min(visible.end, static_cast<int>(entries_.size()));
    for (int row = std::max(visible.first, 0); row < end; ++row) {
        const Entry& entry = entries_[static_cast<std::size_t>(row)];
        if (!Indexed(entry))
            continue;
        const double span = *entry.moment - now;
        if (!IsValidSpan(span))
            continue;
        const SpanParts parts = SplitSpan(span);
        if (parts.IsDue())
            continue;
        FormatTimeRemaining(parts, remaining_);
        rows_.SetText(row, schedule_row::kTimeRemaining, remaining_);
    }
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
