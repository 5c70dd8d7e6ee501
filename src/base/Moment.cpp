#include "base/Moment.h"

#include <cmath>

namespace quillmere {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

// 1899-12-30 counted from 1970-01-01.
constexpr std::int64_t kEpochOffsetDays = DaysFromCivil(1899, 12, 30);

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

}  // namespace

Moment Moment::FromCivil(const CivilTime& t) { return FromCivil(t.year, t.month, t.day, t.hour, t.minute, t.second); }

Moment Moment::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    const std::int64_t dayNumber =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochOffsetDays;
    const std::int64_t secs = dayNumber * 86400 + hour * 3600 + minute * 60 + second;
    return FromWholeSeconds(secs);
}

std::int64_t Moment::WholeSeconds() const { return static_cast<std::int64_t>(std::llround(days * kSecondsPerDay)); }

Moment Moment::FromWholeSeconds(std::int64_t seconds) {
    Moment m;
    m.days = static_cast<double>(seconds) / kSecondsPerDay;
    return m;
}

CivilTime Moment::ToCivil() const {
    const std::int64_t secs = WholeSeconds();
    const std::int64_t dayNumber = FloorDiv(secs, 86400);
    const std::int64_t secOfDay = secs - dayNumber * 86400;
    CivilTime t;
    CivilFromDays(dayNumber + kEpochOffsetDays, t.year, t.month, t.day);
    t.hour = static_cast<int>(secOfDay / 3600);
    t.minute = static_cast<int>((secOfDay / 60) % 60);
    t.second = static_cast<int>(secOfDay % 60);
    return t;
}

Moment Moment::AddSeconds(std::int64_t seconds) const { return FromWholeSeconds(WholeSeconds() + seconds); }

Moment Moment::DateOnly() const { return FromWholeSeconds(FloorDiv(WholeSeconds(), 86400) * 86400); }

int Moment::DayOfWeek() const {
    // Day 0 (30 December 1899) was a Saturday.
    const std::int64_t dayNumber = FloorDiv(WholeSeconds(), 86400);
    return static_cast<int>(((dayNumber + 6) % 7 + 7) % 7);
}

bool Moment::IsMidnight() const { return WholeSeconds() % 86400 == 0; }

bool IsValidSpan(double spanDays) { return std::isfinite(spanDays) && std::fabs(spanDays) <= kMaxSpanDays; }

SpanParts SplitSpan(double spanDays) {
    const double halfSecond = 0.5 / kSecondsPerDay;
    const double r = spanDays < 0 ? spanDays - halfSecond : spanDays + halfSecond;
    SpanParts parts;
    // Truncation toward zero, then the remainder with the sign of the dividend.
    parts.days = static_cast<std::int64_t>(std::trunc(r));
    parts.hours = static_cast<int>(static_cast<std::int64_t>(std::trunc(r * 24.0)) % 24);
    parts.minutes = static_cast<int>(static_cast<std::int64_t>(std::trunc(r * 1440.0)) % 60);
    parts.seconds = static_cast<int>(static_cast<std::int64_t>(std::trunc(r * kSecondsPerDay)) % 60);
    return parts;
}

double SpanFromParts(std::int64_t days, int hours, int minutes, int seconds) {
    return static_cast<double>(days) + static_cast<double>(hours) / 24.0 + static_cast<double>(minutes) / 1440.0 +
           static_cast<double>(seconds) / kSecondsPerDay;
}

}  // namespace quillmere
