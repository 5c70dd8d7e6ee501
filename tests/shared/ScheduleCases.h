#pragma once

// Cases that the Qt and the Windows tests of the schedule's windows share: each gui's
// test moves a case's values into its own controls and checks the same outcome.

#include <string>
#include <vector>

#include "base/Moment.h"
#include "commands/CommandIds.h"
#include "engine/ActionCode.h"
#include "schedule/ScheduleEntryRequest.h"
#include "schedule/ScheduleViewTexts.h"
#include "schedule/TimingKind.h"

namespace quillmere::test::schedule_cases {

// Monday 20 December 2010, 10:00:00.
inline const Moment kNow = Moment::FromCivil(2010, 12, 20, 10, 0, 0);
// The line every adding case chooses: 6) Restart Computer.
constexpr int kChosenLine = 5;
constexpr ActionCode kChosenCode = 5;

// An entry the add/edit dialog gives back: due the hours and minutes after it is added.
inline ScheduleEntryRequest After(ActionCode code, int hours, int minutes) {
    return SpanRequest(code, SpanParts{0, hours, minutes, 0});
}

// One line of the schedule file as the program writes it: an enabled entry.
inline std::string FileLine(ActionCode code, const std::string& time) {
    return std::to_string(code) + " 1 " + time + "\r\r\n";
}

inline Moment Day(int day) { return Moment::FromCivil(2010, 12, day); }
inline Moment TimeOfDay(int hour, int minute, int second) {
    return Moment::FromCivil(1899, 12, 30, hour, minute, second);
}

// One choice in the add dialog and what OK makes of it.
struct AddingCase {
    const char* name = "";
    TimingKind choose = TimingKind::None;
    // After: the boxes' texts.
    const char* hours = "0";
    const char* minutes = "0";
    // At: the date and time; Range: from, to and the time of day.
    Moment date;
    Moment to;
    Moment time;
    // Range: skipped weekdays, Sunday 0.
    std::vector<int> skipped;
    // The refusal shown; none: accepted with the entries below.
    std::vector<std::string> messages;
    TimingKind kind = TimingKind::None;
    int delayHours = 0;
    int delayMinutes = 0;
    std::vector<Moment> moments;
};

inline std::vector<AddingCase> AddingCases() {
    const auto at830 = [](int day) { return Moment::FromCivil(2010, 12, day, 8, 30, 0); };
    const auto at1030 = [](int day) { return Moment::FromCivil(2010, 12, day, 10, 30, 0); };
    const auto after = [](const char* name, const char* hours, const char* minutes, int h, int m) {
        AddingCase c;
        c.name = name;
        c.choose = TimingKind::After;
        c.hours = hours;
        c.minutes = minutes;
        c.kind = TimingKind::After;
        c.delayHours = h;
        c.delayMinutes = m;
        return c;
    };
    const auto at = [](const char* name, Moment date, Moment time, std::vector<std::string> messages,
                       std::vector<Moment> moments) {
        AddingCase c;
        c.name = name;
        c.choose = TimingKind::At;
        c.date = date;
        c.time = time;
        c.messages = std::move(messages);
        c.kind = c.messages.empty() ? TimingKind::At : TimingKind::None;
        c.moments = std::move(moments);
        return c;
    };
    const auto range = [](const char* name, Moment from, Moment to, std::vector<int> skipped, Moment time,
                          std::vector<std::string> messages, std::vector<Moment> moments) {
        AddingCase c;
        c.name = name;
        c.choose = TimingKind::Range;
        c.date = from;
        c.to = to;
        c.time = time;
        c.skipped = std::move(skipped);
        c.messages = std::move(messages);
        c.kind = c.messages.empty() ? TimingKind::Range : TimingKind::None;
        c.moments = std::move(moments);
        return c;
    };
    const Moment t830 = TimeOfDay(8, 30, 0);
    const char* past = "Please selected Date/Time in Future to Continue.";
    return {
        after("After 0:00 is due at once", "0", "0", 0, 0),
        after("After 5:07", " 5", "+7 ", 5, 7),
        at("At a minute ago", Day(20), TimeOfDay(9, 59, 0), {past}, {}),
        at("At now", Day(20), TimeOfDay(10, 0, 0), {}, {kNow}),
        at("At tomorrow", Day(21), TimeOfDay(7, 5, 9), {}, {Moment::FromCivil(2010, 12, 21, 7, 5, 9)}),
        range("Range Monday to Sunday skipping Saturday and Sunday", Day(20), Day(26), {6, 0}, TimeOfDay(10, 30, 0), {},
              {at1030(20), at1030(21), at1030(22), at1030(23), at1030(24)}),
        // Today's time has passed: an entry for it would fire the moment OK is pressed.
        range("Range from today at a time already past", Day(20), Day(22), {}, t830, {}, {at830(21), at830(22)}),
        range("Range of today only at a time already past", Day(20), Day(20), {}, t830, {past}, {}),
        range("Range of today only at now", Day(20), Day(20), {}, TimeOfDay(10, 0, 0), {}, {kNow}),
        range("Range From after To", Day(21), Day(20), {}, t830, {"Please Select Valid Date Range to Continue."}, {}),
        range("Range of one day", Day(22), Day(22), {}, t830, {}, {at830(22)}),
        range("Range of one skipped day", Day(20), Day(20), {1}, t830, {}, {}),
        range("Range from a later day", Day(23), Day(24), {}, t830, {}, {at830(23), at830(24)}),
    };
}

// A bad number in an hours or minutes box, refused before any other check.
struct BadDelayCase {
    const char* hours;
    const char* minutes;
    const char* message;
    // The box that gets the focus: "hours" or "minutes".
    const char* focus;
};

inline const BadDelayCase kBadDelays[] = {
    {"24", "0", "Enter an integer between 0 and 23.", "hours"},
    {"-1", "0", "Enter an integer between 0 and 23.", "hours"},
    {"99999999999999", "0", "Enter an integer between 0 and 23.", "hours"},
    {"0", "60", "Enter an integer between 0 and 59.", "minutes"},
    {"abc", "0", "Enter an integer.", "hours"},
    {"", "0", "Enter an integer.", "hours"},
    {"1", "2x", "Enter an integer.", "minutes"},
    {"24", "60", "Enter an integer between 0 and 23.", "hours"},
};

// The action list's codes, line by line.
inline const ActionCode kListedCodes[] = {11, 3, 12, 4, 13, 5, 14, 6, 15, 7, 8, 9, 1, 10, 2};

// The list view's styles chosen one after the other by their commands.
struct StyleCase {
    int command;
    int style;
};
inline const StyleCase kStyleSteps[] = {
    {cmd::kIcons, schedule_view::kLargeIconStyle},
    {cmd::kSmallIcons, schedule_view::kSmallIconStyle},
    {cmd::kReportStyle, schedule_view::kReportStyle},
    {cmd::kIcons, schedule_view::kLargeIconStyle},
};

// Delete or Delete all on three rows (Shut Down, Restart, Stand By; the second selected),
// answered Yes or No, and the codes left.
struct DeleteCase {
    int command;
    const char* question;
    bool yes;
    std::vector<ActionCode> left;
};
inline std::vector<DeleteCase> DeleteCases() {
    return {
        {cmd::kDeleteAction,
         "Are you sure you wish to Delete the Selected Action?",
         false,
         {action::ShutDown, action::Restart, action::StandBy}},
        {cmd::kDeleteAction,
         "Are you sure you wish to Delete the Selected Action?",
         true,
         {action::ShutDown, action::StandBy}},
        {cmd::kDeleteAll,
         "Are you sure you wish to Delete all the Actions?",
         false,
         {action::ShutDown, action::Restart, action::StandBy}},
        {cmd::kDeleteAll, "Are you sure you wish to Delete all the Actions?", true, {}},
    };
}

}  // namespace quillmere::test::schedule_cases
