#pragma once

#include <cstdint>

namespace quillmere {

// A local date and time as a day number with a fraction of a day; day 0 is
// 30 December 1899 at midnight and one hour is 1/24. A span is the difference of two
// moments, in days.
struct CivilTime {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const CivilTime& o) const {
        return year == o.year && month == o.month && day == o.day && hour == o.hour && minute == o.minute &&
               second == o.second;
    }
    bool operator!=(const CivilTime& o) const { return !(*this == o); }
};

struct Moment {
    double days = 0.0;

    static Moment FromCivil(const CivilTime& t);
    static Moment FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // The civil time rounded to the nearest whole second.
    CivilTime ToCivil() const;

    // Seconds since day 0, rounded to the nearest whole second.
    std::int64_t WholeSeconds() const;
    static Moment FromWholeSeconds(std::int64_t seconds);

    Moment AddSeconds(std::int64_t seconds) const;
    // The same moment with its time of day dropped (midnight of its day).
    Moment DateOnly() const;
    // 0 Sunday ... 6 Saturday.
    int DayOfWeek() const;
    bool IsMidnight() const;

    bool operator==(const Moment& o) const { return WholeSeconds() == o.WholeSeconds(); }
    bool operator!=(const Moment& o) const { return !(*this == o); }
};

// The difference a - b in days.
inline double operator-(const Moment& a, const Moment& b) { return a.days - b.days; }

constexpr double kSecondsPerDay = 86400.0;
constexpr double kMaxSpanDays = 3615897.0;

// The four parts of a span: rounded to the nearest whole second, halves away from zero;
// every part carries the sign of the span.
struct SpanParts {
    std::int64_t days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;

    bool operator==(const SpanParts& o) const {
        return days == o.days && hours == o.hours && minutes == o.minutes && seconds == o.seconds;
    }
    // True when every part is 0 or negative: the span, rounded to the second, has passed.
    bool IsDue() const { return days <= 0 && hours <= 0 && minutes <= 0 && seconds <= 0; }
};

bool IsValidSpan(double spanDays);
SpanParts SplitSpan(double spanDays);
double SpanFromParts(std::int64_t days, int hours, int minutes, int seconds);

}  // namespace quillmere
