#include "schedule/ScheduleChoice.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "schedule/ScheduleList.h"
#include "settings/AppSettings.h"
#include "settings/SettingsKeys.h"

namespace quillmere {
namespace {

constexpr std::int64_t kSecondsPerDayInt = 86400;

std::int64_t SecondOfDay(const Moment& m) { return m.WholeSeconds() - m.DateOnly().WholeSeconds(); }

}  // namespace

TimingKind TimingKindFromInt(int value) {
    switch (value) {
    case 0: return TimingKind::After;
    case 1: return TimingKind::At;
    case 2: return TimingKind::Range;
    default: return TimingKind::None;
    }
}

std::string ChoiceMessage(ChoiceProblem problem) {
    switch (problem) {
    case ChoiceProblem::NoAction: return "Please Select an Action To continue.";
    case ChoiceProblem::NoTiming: return "Please Select When to do the Action to continue.";
    case ChoiceProblem::PastTime: return "Please selected Date/Time in Future to Continue.";
    case ChoiceProblem::BadRange: return "Please Select Valid Date Range to Continue.";
    case ChoiceProblem::None: break;
    }
    return std::string();
}

std::string EnterIntegerBetween(int low, int high) {
    return "Enter an integer between " + std::to_string(low) + " and " + std::to_string(high) + ".";
}

IntegerField ReadIntegerField(const std::string& text, int low, int high) {
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t digitsStart = i;
    // Beyond this the value is out of any int range; keep counting digits, stop growing.
    constexpr std::int64_t kCap = std::int64_t{1} << 40;
    std::int64_t magnitude = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        if (magnitude < kCap)
            magnitude = magnitude * 10 + (text[i] - '0');
        ++i;
    }
    const bool hasDigits = i > digitsStart;
    while (i < n && isSpace(text[i]))
        ++i;
    IntegerField field;
    if (!hasDigits || i != n) {
        field.message = kEnterInteger;
        return field;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < low || value > high) {
        field.message = EnterIntegerBetween(low, high);
        return field;
    }
    field.value = static_cast<int>(value);
    return field;
}

Moment CombineDateAndTime(const Moment& date, const Moment& time) {
    return date.DateOnly().AddSeconds(SecondOfDay(time));
}

std::vector<Moment> ExpandRange(const Moment& from, const Moment& to, const Moment& time,
                                const std::array<bool, 7>& skipDays) {
    std::vector<Moment> moments;
    const Moment first = from.DateOnly();
    const std::int64_t days = (to.DateOnly().WholeSeconds() - first.WholeSeconds()) / kSecondsPerDayInt;
    const std::int64_t secondOfDay = SecondOfDay(time);
    for (std::int64_t i = 0; i <= days; ++i) {
        const Moment candidate = first.AddSeconds(i * kSecondsPerDayInt + secondOfDay);
        if (!skipDays[static_cast<std::size_t>(candidate.DayOfWeek())])
            moments.push_back(candidate);
    }
    return moments;
}

ChoiceOutcome ConfirmChoice(const ScheduleChoice& choice, const Moment& now, CAppSettings& settings) {
    ChoiceOutcome outcome;
    if (choice.listPosition < 0) {
        outcome.problem = ChoiceProblem::NoAction;
        return outcome;
    }
    settings.SetSelectedAction(choice.listPosition);

    if (choice.kind == TimingKind::None) {
        outcome.problem = ChoiceProblem::NoTiming;
        return outcome;
    }
    settings.SetSelectedActionType(static_cast<int>(choice.kind));

    ScheduleEntries& entries = outcome.entries;
    entries.code = choice.code;
    entries.kind = choice.kind;
    switch (choice.kind) {
    case TimingKind::After:
        entries.delay.hours = choice.hours;
        entries.delay.minutes = choice.minutes;
        entries.delay.seconds = choice.seconds;
        break;
    case TimingKind::At: {
        const Moment target = CombineDateAndTime(choice.atDate, choice.atTime);
        // Now itself is still in time.
        if (now.WholeSeconds() > target.WholeSeconds()) {
            outcome.problem = ChoiceProblem::PastTime;
            return outcome;
        }
        entries.moments.push_back(target);
        break;
    }
    case TimingKind::Range:
        if (choice.rangeFrom.DateOnly().WholeSeconds() > choice.rangeTo.DateOnly().WholeSeconds()) {
            outcome.problem = ChoiceProblem::BadRange;
            return outcome;
        }
        entries.moments = ExpandRange(choice.rangeFrom, choice.rangeTo, choice.rangeTime, choice.skipDays);
        if (!entries.moments.empty()) {
            // Days whose time has passed are left out; now itself is still in time, as for At.
            const auto passed = [&now](const Moment& m) { return m.WholeSeconds() < now.WholeSeconds(); };
            entries.moments.erase(std::remove_if(entries.moments.begin(), entries.moments.end(), passed),
                                  entries.moments.end());
            if (entries.moments.empty()) {
                outcome.problem = ChoiceProblem::PastTime;
                return outcome;
            }
        }
        break;
    case TimingKind::None: break;
    }

    settings.SetString(Setting::WavFile, choice.wavFile);
    settings.SetInt(Setting::RunWav, choice.playWav ? 1 : 0);
    std::array<int, 7> skip{};
    for (std::size_t i = 0; i < skip.size(); ++i)
        skip[i] = choice.skipDays[i] ? 1 : 0;
    settings.SetSkipDays(skip);
    return outcome;
}

bool KeepsFormerTime(const ScheduleEntries& entries, const EditStart& start, const Moment& now) {
    if (entries.kind != TimingKind::After || !start.formerTime || !start.shownDelay)
        return false;
    if (start.formerTime->WholeSeconds() < now.WholeSeconds())
        return false;
    // The seconds are carried along unseen; the boxes show hours and minutes.
    return entries.delay.hours == start.shownDelay->hours && entries.delay.minutes == start.shownDelay->minutes;
}

ScheduledAction EditedEntry(const ScheduleEntries& entries, const Moment& now, const EditStart& start) {
    const std::optional<Moment>& formerTime = start.formerTime;
    ScheduledAction entry;
    entry.code = entries.code;
    entry.enabled = true;
    switch (entries.kind) {
    case TimingKind::After: {
        if (KeepsFormerTime(entries, start, now)) {
            entry.executeAt = *formerTime;
            break;
        }
        const SpanParts& d = entries.delay;
        entry.executeAt = now.AddSeconds(d.days * kSecondsPerDayInt + std::int64_t{d.hours} * 3600 +
                                         std::int64_t{d.minutes} * 60 + d.seconds);
        break;
    }
    case TimingKind::At: entry.executeAt = entries.moments.empty() ? now : entries.moments.front(); break;
    case TimingKind::Range:
    case TimingKind::None: entry.executeAt = formerTime ? *formerTime : now; break;
    }
    return entry;
}

EditOpening OpenEdit(const ScheduledAction& entry, const Moment& now) {
    EditOpening opening;
    opening.atMoment = now;
    if (!entry.enabled || !entry.executeAt)
        return opening;
    const Moment formerTime = Moment::FromWholeSeconds(entry.executeAt->WholeSeconds());
    opening.start.formerTime = formerTime;
    const double span = formerTime - now;
    SpanParts parts;
    if (IsValidSpan(span))
        parts = SplitSpan(span);
    // An entry whose time has passed is due at once.
    if (parts.days < 0 || parts.hours < 0 || parts.minutes < 0 || parts.seconds < 0)
        parts = SpanParts();
    if (parts.days > 0) {
        opening.kind = TimingKind::At;
        opening.atMoment = formerTime;
        return opening;
    }
    opening.kind = TimingKind::After;
    opening.hours = parts.hours;
    opening.minutes = parts.minutes;
    opening.carriedSeconds = parts.seconds;
    opening.start.shownDelay = parts;
    return opening;
}

ScheduleEntryRequest EditReplacement(const ScheduleEntries& entries, const EditStart& start, const Moment& now) {
    // The user may have chosen another action for the entry.
    if (entries.kind == TimingKind::After && !KeepsFormerTime(entries, start, now))
        return SpanRequest(entries.code, entries.delay);
    const ScheduledAction edited = EditedEntry(entries, now, start);
    return MomentRequest(edited.code, edited.executeAt.value_or(now));
}

std::vector<ScheduleEntryRequest> EntryRequests(const ScheduleEntries& entries) {
    if (entries.kind == TimingKind::After)
        return {SpanRequest(entries.code, entries.delay)};
    std::vector<ScheduleEntryRequest> requests;
    requests.reserve(entries.moments.size());
    for (const Moment& at : entries.moments)
        requests.push_back(MomentRequest(entries.code, at));
    return requests;
}

int AddEntry(CScheduleList& list, const ScheduleEntryRequest& entry) {
    if (entry.at)
        return list.AddScheduledActionAt(entry.code, true, *entry.at);
    return list.AddScheduledAction(entry.code, entry.days, entry.hours, entry.minutes, entry.seconds, true);
}

int AddEntries(CScheduleList& list, const std::vector<ScheduleEntryRequest>& entries) {
    int added = 0;
    for (const ScheduleEntryRequest& entry : entries) {
        if (AddEntry(list, entry) >= 0)
            ++added;
    }
    return added;
}

int AddEntries(CScheduleList& list, const ScheduleEntries& entries) { return AddEntries(list, EntryRequests(entries)); }

}  // namespace quillmere
