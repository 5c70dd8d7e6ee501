#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/Moment.h"
#include "engine/ActionCode.h"
#include "schedule/ScheduleEntryRequest.h"
#include "schedule/ScheduledAction.h"
#include "schedule/TimingKind.h"

namespace quillmere {

class CAppSettings;
class CScheduleList;

// Everything the user chose in the add/edit dialog, as plain data.
struct ScheduleChoice {
    // Position of the chosen line in the action list, -1 none, and its action code.
    int listPosition = -1;
    ActionCode code = action::None;
    TimingKind kind = TimingKind::None;
    // After: the delay. Adding uses hours and minutes; editing carries the entry's
    // remaining seconds along.
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    // At: the date of atDate at the time of day of atTime.
    Moment atDate;
    Moment atTime;
    // Range: every day from rangeFrom to rangeTo (dates only) at the time of day of rangeTime.
    Moment rangeFrom;
    Moment rangeTo;
    Moment rangeTime;
    // Days of the week left out of a Range, Sunday first.
    std::array<bool, 7> skipDays{};
    std::string wavFile;
    bool playWav = false;
};

// What a confirmed choice adds to the schedule.
struct ScheduleEntries {
    ActionCode code = action::None;
    TimingKind kind = TimingKind::None;
    // After: the entry falls due this long after it is made.
    SpanParts delay;
    // At: the one moment; Range: one per day not skipped, in date order, from now on (a
    // day whose time has passed would fire the moment OK is pressed).
    std::vector<Moment> moments;
};

// The check of the choice that failed; each has its message.
enum class ChoiceProblem { None, NoAction, NoTiming, PastTime, BadRange };

std::string ChoiceMessage(ChoiceProblem problem);

// The texts of a bad number in an hours or minutes box.
inline constexpr const char* kEnterInteger = "Enter an integer.";
std::string EnterIntegerBetween(int low, int high);

struct IntegerField {
    std::optional<int> value;
    // Empty when the value is good.
    std::string message;
};

// A number box's text: an integer (white space around it and a sign allowed) from low to
// high, or the message that refuses it.
IntegerField ReadIntegerField(const std::string& text, int low, int high);

// The date of `date` at the hour, minute and second of `time`.
Moment CombineDateAndTime(const Moment& date, const Moment& time);

// Every day from `from` to `to` (their dates; none when `to` comes first) at the time of
// day of `time`, leaving out the weekdays whose skip flag is set.
std::vector<Moment> ExpandRange(const Moment& from, const Moment& to, const Moment& time,
                                const std::array<bool, 7>& skipDays);

struct ChoiceOutcome {
    ChoiceProblem problem = ChoiceProblem::None;
    ScheduleEntries entries;
};

// OK of the add/edit dialog after its number boxes have been read: the checks in their
// order, the settings each stores on the way ("SelectedAction" once an action is chosen,
// "SelectedActionType" once a kind is; a later failure leaves them stored), and on
// success the rest of the remembered choices and the entries to add.
ChoiceOutcome ConfirmChoice(const ScheduleChoice& choice, const Moment& now, CAppSettings& settings);

// What the edit dialog opened with: the entry's time (none for a disabled entry) and the
// After delay it showed for it (none when it showed At or nothing).
struct EditStart {
    std::optional<Moment> formerTime;
    std::optional<SpanParts> shownDelay;
};

// True when an edit leaves the After delay as the dialog showed it and the entry's time is
// still to come: the entry keeps its time. Counted again from OK, it would move later by
// the time the dialog was open; a time that passed meanwhile (the entry has fired) would
// fire again at once, so that delay counts from now.
bool KeepsFormerTime(const ScheduleEntries& entries, const EditStart& start, const Moment& now);

// The entry an edit puts in place of the old one: an unchanged After delay keeps the
// former time, a changed one counts from now; At is its moment; Range keeps the entry's
// former time (now for an entry that had none).
ScheduledAction EditedEntry(const ScheduleEntries& entries, const Moment& now, const EditStart& start);

// How the dialog opens on an existing entry at `now`: an enabled entry a day or more
// away shows At its time, a nearer one After its remaining hours and minutes (the seconds
// carried along unseen); a disabled one shows no delay and keeps the remembered kind.
struct EditOpening {
    TimingKind kind = TimingKind::None;
    Moment atMoment;
    int hours = 0;
    int minutes = 0;
    int carriedSeconds = 0;
    EditStart start;
};
EditOpening OpenEdit(const ScheduledAction& entry, const Moment& now);

// The entry that replaces an edited one: an After delay counted from now unless it keeps
// the former time, otherwise the edited entry's own moment.
ScheduleEntryRequest EditReplacement(const ScheduleEntries& entries, const EditStart& start, const Moment& now);

// The rows that confirmed entries make: After one due its delay from when it is added,
// At and Range one at each moment.
std::vector<ScheduleEntryRequest> EntryRequests(const ScheduleEntries& entries);

// Adds one entry, enabled; the row it made, or -1 when the list refused it.
int AddEntry(CScheduleList& list, const ScheduleEntryRequest& entry);

// Adds entries to the schedule, enabled, in order; returns how many rows were made.
int AddEntries(CScheduleList& list, const std::vector<ScheduleEntryRequest>& entries);
int AddEntries(CScheduleList& list, const ScheduleEntries& entries);

}  // namespace quillmere
