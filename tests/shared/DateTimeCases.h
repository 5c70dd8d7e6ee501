#pragma once

// Date-time text cases that every platform's IDateTimeText must meet, whatever it is built
// on (QLocale here, the system's date conversions on Windows). Standard C++ only.
//
// Locale names are POSIX style ("en_US"); a Windows test turns '_' into '-'. The exact
// texts are those all platforms agree on for the locale: short date with a four-digit
// year, one space, the long time with seconds and no time zone.

#include <cstdio>
#include <string>
#include <vector>

#include "base/Moment.h"
#include "system/IDateTimeText.h"

namespace quillmere::test {

enum class TextKind {
    DateTime,  // FormatDateTime(moment) == text and Parse(text) == moment
    Time,      // FormatTime(moment) == text and Parse(text) == moment on day 0
    ReadOnly,  // Parse(text) == moment (input the program never writes)
    Reject,    // Parse(text) gives nothing
};

struct DateTimeCase {
    const char* locale;
    TextKind kind;
    CivilTime moment;
    const char* text;
};

inline constexpr DateTimeCase kDateTimeCases[] = {
    {"en_US", TextKind::DateTime, {2010, 12, 17, 22, 1, 2}, "12/17/2010 10:01:02 PM"},
    {"en_US", TextKind::DateTime, {2010, 12, 17, 0, 0, 0}, "12/17/2010"},
    {"en_US", TextKind::DateTime, {2010, 12, 17, 0, 0, 1}, "12/17/2010 12:00:01 AM"},
    {"en_US", TextKind::DateTime, {2010, 12, 17, 12, 0, 0}, "12/17/2010 12:00:00 PM"},
    {"en_US", TextKind::DateTime, {2010, 12, 17, 23, 59, 59}, "12/17/2010 11:59:59 PM"},
    {"en_US", TextKind::DateTime, {2001, 2, 3, 4, 5, 6}, "2/3/2001 4:05:06 AM"},
    {"en_US", TextKind::DateTime, {1900, 1, 1, 13, 0, 0}, "1/1/1900 1:00:00 PM"},
    {"en_US", TextKind::DateTime, {2099, 12, 31, 0, 0, 0}, "12/31/2099"},
    {"en_US", TextKind::DateTime, {2000, 2, 29, 6, 30, 0}, "2/29/2000 6:30:00 AM"},
    // The hour that summer time skips in New York and Berlin is still a civil time.
    {"en_US", TextKind::DateTime, {2010, 3, 14, 2, 30, 0}, "3/14/2010 2:30:00 AM"},
    {"en_US", TextKind::DateTime, {2010, 3, 28, 2, 30, 0}, "3/28/2010 2:30:00 AM"},
    {"en_US", TextKind::Time, {1899, 12, 30, 22, 30, 0}, "10:30:00 PM"},
    {"en_US", TextKind::Time, {1899, 12, 30, 0, 0, 0}, "12:00:00 AM"},
    {"en_US", TextKind::Time, {1899, 12, 30, 12, 0, 1}, "12:00:01 PM"},
    {"en_US", TextKind::ReadOnly, {2010, 12, 17, 22, 1, 2}, "  12/17/2010 10:01:02 PM  "},
    {"en_US", TextKind::ReadOnly, {2010, 12, 17, 22, 1, 2}, "12/17/2010 10:01:02 pm"},
    {"en_US", TextKind::ReadOnly, {2010, 12, 17, 0, 0, 0}, "12/17/2010 12:00:00 AM"},
    {"en_US", TextKind::Reject, {}, ""},
    {"en_US", TextKind::Reject, {}, "   "},
    {"en_US", TextKind::Reject, {}, "not a date"},
    {"en_US", TextKind::Reject, {}, "12/17/2010 25:01:02 PM"},
    {"en_US", TextKind::Reject, {}, "13/17/2010 10:01:02 PM"},
    {"en_US", TextKind::Reject, {}, "2/30/2010"},
    {"en_US", TextKind::Reject, {}, "12/17/2010 10:01:02 PM garbage"},
    {"de_DE", TextKind::DateTime, {2010, 12, 17, 22, 1, 2}, "17.12.2010 22:01:02"},
    {"de_DE", TextKind::DateTime, {2010, 2, 3, 4, 5, 6}, "03.02.2010 04:05:06"},
    {"de_DE", TextKind::DateTime, {1999, 12, 31, 0, 0, 0}, "31.12.1999"},
    {"de_DE", TextKind::Time, {1899, 12, 30, 22, 30, 0}, "22:30:00"},
    {"en_GB", TextKind::DateTime, {2010, 12, 17, 22, 1, 2}, "17/12/2010 22:01:02"},
    {"en_GB", TextKind::DateTime, {2010, 2, 3, 0, 0, 0}, "03/02/2010"},
    {"fr_FR", TextKind::DateTime, {2010, 12, 17, 22, 1, 2}, "17/12/2010 22:01:02"},
    {"fr_FR", TextKind::Time, {1899, 12, 30, 0, 0, 1}, "00:00:01"},
};

// Locales whose texts differ between platforms but must each read back what they write.
inline constexpr const char* kRoundTripLocales[] = {"en_US", "de_DE", "en_GB", "fr_FR", "ja_JP"};

inline std::string DescribeMoment(const Moment& moment) {
    const CivilTime t = moment.ToCivil();
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

// A deterministic set: every month of 1900..2099 at 00:00:00, 00:00:01, 12:00:00 and
// 23:59:59 (on a day that moves through the month, the month's last day among them), plus
// 00:30 and 02:30 on every Sunday of March, April, October and November in 1970..2040,
// which covers the skipped and repeated hours of US and European summer time (and zones
// that change at midnight), and the leap days.
inline std::vector<Moment> RoundTripMoments() {
    static const int kTimes[][3] = {{0, 0, 0}, {0, 0, 1}, {12, 0, 0}, {23, 59, 59}};
    static const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::vector<Moment> moments;
    for (int year = 1900; year <= 2099; ++year) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        for (int month = 1; month <= 12; ++month) {
            const int last = kMonthDays[month - 1] + (month == 2 && leap ? 1 : 0);
            const int day = (year * 7 + month * 5) % 9 == 0 ? last : 1 + (year * 11 + month * 13) % last;
            for (const auto& time : kTimes)
                moments.push_back(Moment::FromCivil(year, month, day, time[0], time[1], time[2]));
            // One more time of day that walks through the hours, minutes and seconds.
            const int second = (year * 12 + month) * 4231 % 86400;
            moments.push_back(Moment::FromCivil(year, month, day, second / 3600, second / 60 % 60, second % 60));
        }
        if (leap)
            moments.push_back(Moment::FromCivil(year, 2, 29, 18, 45, 30));
    }
    for (int year = 1970; year <= 2040; ++year) {
        for (const int month : {3, 4, 10, 11}) {
            for (int day = 1; day <= 31; ++day) {
                const Moment midnight = Moment::FromCivil(year, month, day);
                if (midnight.ToCivil().month != month || midnight.DayOfWeek() != 0)
                    continue;
                moments.push_back(midnight.AddSeconds(30 * 60));
                moments.push_back(midnight.AddSeconds(2 * 3600 + 30 * 60));
                moments.push_back(midnight.AddSeconds(-30 * 60));
            }
        }
    }
    return moments;
}

// Each moment must read back from its date-time text to the second, and its time of day
// from the time-only text (on day 0). The answer describes each failure, empty when all
// pass; at most maxFailures are described.
inline std::vector<std::string> RoundTripFailures(const IDateTimeText& text, const std::vector<Moment>& moments,
                                                  std::size_t maxFailures = 20) {
    std::vector<std::string> failures;
    const Moment day0 = Moment::FromCivil(1899, 12, 30);
    for (const Moment& moment : moments) {
        if (failures.size() >= maxFailures)
            break;
        const std::string written = text.FormatDateTime(moment);
        const auto read = text.Parse(written);
        if (!read || *read != moment)
            failures.push_back(DescribeMoment(moment) + " -> \"" + written + "\" -> " +
                               (read ? DescribeMoment(*read) : std::string("nothing")));
        const Moment timeOfDay = day0.AddSeconds(moment.WholeSeconds() - moment.DateOnly().WholeSeconds());
        const std::string timeText = text.FormatTime(moment);
        const auto readTime = text.Parse(timeText);
        if (!readTime || *readTime != timeOfDay)
            failures.push_back("time of " + DescribeMoment(moment) + " -> \"" + timeText + "\" -> " +
                               (readTime ? DescribeMoment(*readTime) : std::string("nothing")));
    }
    return failures;
}

}  // namespace quillmere::test
