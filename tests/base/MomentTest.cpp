/*
 * Pins down the arithmetic of moments and spans: a moment holds a double that counts days from 30
 * December 1899, and subtracting two moments gives a span in days. The Moment tests turn civil
 * fields into day numbers and back, while the Span tests split a day count into signed parts
 * rounded to whole seconds.
 */
#include <gtest/gtest.h>

#include <limits>

#include "base/Moment.h"

using quillmere::CivilTime;
using quillmere::IsValidSpan;
using quillmere::Moment;
using quillmere::SpanFromParts;
using quillmere::SpanParts;
using quillmere::SplitSpan;

TEST(Moment, DayNumbersMatchTheVariantDate) {
    EXPECT_DOUBLE_EQ(Moment::FromCivil(1899, 12, 30).days, 0.0);
    EXPECT_DOUBLE_EQ(Moment::FromCivil(1900, 1, 1).days, 2.0);
    // The time of day is the fraction of the day number, so noon adds 12/24 to day 40529.
    EXPECT_DOUBLE_EQ(Moment::FromCivil(2010, 12, 17, 12, 0, 0).days, 40529.5);
    EXPECT_DOUBLE_EQ(Moment::FromCivil(1899, 12, 29).days, -1.0);
}

TEST(Moment, CivilRoundTripToTheSecond) {
    // 2000 has a 29 February and 1900 does not, so both century rules are crossed; 29 December
    // 1899 gives a negative day number with a time in it.
    const CivilTime cases[] = {{2010, 12, 17, 22, 1, 2}, {2000, 2, 29, 0, 0, 0},  {1900, 3, 1, 23, 59, 59},
                               {2099, 12, 31, 0, 0, 1},  {1899, 12, 29, 6, 0, 0}, {2024, 3, 31, 2, 30, 0}};
    for (const CivilTime& t : cases) {
        EXPECT_EQ(Moment::FromCivil(t).ToCivil(), t) << t.year << "-" << t.month << "-" << t.day;
    }
}

TEST(Moment, WeekdaysAndMidnight) {
    EXPECT_EQ(Moment::FromCivil(1899, 12, 30).DayOfWeek(), 6);  // Saturday
    EXPECT_EQ(Moment::FromCivil(2010, 12, 17).DayOfWeek(), 5);  // Friday
    EXPECT_EQ(Moment::FromCivil(2026, 12, 20).DayOfWeek(), 0);  // Sunday
    // A day number that is both negative and fractional must still land on Friday, the day before
    // the Saturday of day zero.
    EXPECT_EQ(Moment::FromCivil(1899, 12, 29, 12).DayOfWeek(), 5);
    EXPECT_TRUE(Moment::FromCivil(2010, 12, 17).IsMidnight());
    EXPECT_FALSE(Moment::FromCivil(2010, 12, 17, 0, 0, 1).IsMidnight());
    EXPECT_EQ(Moment::FromCivil(2010, 12, 17, 22, 1, 2).DateOnly(), Moment::FromCivil(2010, 12, 17));
}

TEST(Span, PartsRoundToTheSecondWithTheSpanSign) {
    struct Case {
        double span;
        SpanParts parts;
    };
    const double second = 1.0 / 86400.0;
    // 90061 is 86400 + 3600 + 60 + 1, which puts 1 in each part. 59.6 seconds rounds to 60 before
    // the split, so it carries into the minutes.
    const Case cases[] = {
        {90061 * second, {1, 1, 1, 1}}, {2.0 / 24.0, {0, 2, 0, 0}},    {30 * second, {0, 0, 0, 30}},
        {1 * second, {0, 0, 0, 1}},     {0.0, {0, 0, 0, 0}},           {0.49 * second, {0, 0, 0, 0}},
        {0.5 * second, {0, 0, 0, 1}},  // halves away from zero
        {-0.5 * second, {0, 0, 0, -1}}, {-60 * second, {0, 0, -1, 0}}, {-90061 * second, {-1, -1, -1, -1}},
        {59.6 * second, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitSpan(c.span), c.parts) << c.span * 86400.0 << " s";
    }
}

TEST(Span, DueWhenRoundedSpanIsNotPositive) {
    const double second = 1.0 / 86400.0;
    EXPECT_TRUE(SplitSpan(0.0).IsDue());
    // 0.4 seconds rounds to zero, so the span counts as due although it is still slightly
    // positive.
    EXPECT_TRUE(SplitSpan(0.4 * second).IsDue());
    EXPECT_TRUE(SplitSpan(-60 * second).IsDue());
    EXPECT_FALSE(SplitSpan(second).IsDue());
    // A span between two whole-second moments is exact enough that the parts never slip.
    const Moment now = Moment::FromCivil(2026, 12, 18, 10, 0, 0);
    // The last step is 99701 seconds, beyond the 86400 of a day, so the day part is exercised as
    // well.
    for (int s = 1; s <= 100000; s += 997) {
        const SpanParts p = SplitSpan(now.AddSeconds(s) - now);
        EXPECT_EQ(p.days * 86400 + p.hours * 3600 + p.minutes * 60 + p.seconds, s);
    }
}

TEST(Span, ValidityBounds) {
    // The limit itself is valid in both directions; half a day more is not.
    EXPECT_TRUE(IsValidSpan(3615897.0));
    EXPECT_TRUE(IsValidSpan(-3615897.0));
    EXPECT_FALSE(IsValidSpan(3615897.5));
    EXPECT_FALSE(IsValidSpan(std::numeric_limits<double>::infinity()));
    EXPECT_DOUBLE_EQ(SpanFromParts(1, 1, 1, 1), 90061.0 / 86400.0);
}
