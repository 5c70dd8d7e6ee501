#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "schedule/ScheduleChoice.h"

using namespace quillmere;

namespace {

std::vector<CivilTime> Civil(const std::vector<Moment>& moments) {
    std::vector<CivilTime> out;
    for (const Moment& m : moments)
        out.push_back(m.ToCivil());
    return out;
}

}  // namespace

// The dates count, not the times the date pickers carry; the weekday is the candidate's own.
TEST(ScheduleChoiceTest, RangeExpandsOverDatesAndSkipsWeekdays) {
    const Moment time = Moment::FromCivil(1899, 12, 30, 23, 59, 59);
    std::array<bool, 7> none{};
    std::array<bool, 7> weekend{};
    weekend[0] = weekend[6] = true;
    const struct {
        const char* name;
        Moment from;
        Moment to;
        std::array<bool, 7> skip;
        std::vector<CivilTime> expected;
    } cases[] = {
        {"over the new year, late from, early to",
         Moment::FromCivil(2010, 12, 30, 23, 0, 0),
         Moment::FromCivil(2011, 1, 2, 1, 0, 0),
         none,
         {{2010, 12, 30, 23, 59, 59}, {2010, 12, 31, 23, 59, 59}, {2011, 1, 1, 23, 59, 59}, {2011, 1, 2, 23, 59, 59}}},
        // 1 and 2 January 2011 are a Saturday and a Sunday.
        {"weekend skipped",
         Moment::FromCivil(2010, 12, 30),
         Moment::FromCivil(2011, 1, 3),
         weekend,
         {{2010, 12, 30, 23, 59, 59}, {2010, 12, 31, 23, 59, 59}, {2011, 1, 3, 23, 59, 59}}},
        {"leap day",
         Moment::FromCivil(2012, 2, 28),
         Moment::FromCivil(2012, 3, 1),
         weekend,
         {{2012, 2, 28, 23, 59, 59}, {2012, 2, 29, 23, 59, 59}, {2012, 3, 1, 23, 59, 59}}},
        {"To before From", Moment::FromCivil(2011, 1, 2), Moment::FromCivil(2011, 1, 1), none, {}},
        {"every day skipped",
         Moment::FromCivil(2011, 1, 1),
         Moment::FromCivil(2011, 1, 20),
         {true, true, true, true, true, true, true},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Civil(ExpandRange(c.from, c.to, time, c.skip)), c.expected);
    }
}
