/*
 * Checks how a schedule entry turns into a row of text cells and back. A relative span is added to
 * the fake clock's time and written as text into the time cell, next to the action's name and
 * state, while the action code is kept beside the cells. Reading a record reverses this, so the
 * rows are the storage both directions share.
 */
#include <gtest/gtest.h>

#include "ScheduleWorld.h"
#include "schedule/ScheduleNames.h"

using namespace quillmere;
using namespace quillmere::test;

TEST(ScheduleNames, FifteenCodesCanBeScheduled) {
    const CStringTable names = MakeScheduleNameTable();
    EXPECT_EQ(names.Size(), 15u);
    EXPECT_EQ(ScheduleName(names, 1), "Shut Down Computer");
    EXPECT_EQ(ScheduleName(names, 10), "Stand By Computer");
    EXPECT_EQ(ScheduleName(names, 15), "Close Browsers");
    // The codes on either side of the range 1 to 15 yield an empty result rather than a name.
    for (const ActionCode code : {-1, 0, 16, 17, 18, 1001})
        EXPECT_FALSE(ScheduleName(names, code)) << code;
}

TEST(AddScheduledAction, RowTimeIsNowPlusTheSpan) {
    // The fake clock stands at 12/17/2010 10:01:02 PM.
    struct Case {
        int days, hours, minutes, seconds;
        const char* cell1;
    };
    // The four parts are summed, so none has to stay in its usual range and each may be negative:
    // 1438 minutes 58 seconds is 23:58:58, which takes 10:01:02 PM to 10:00:00 PM the next day.
    const Case cases[] = {
        {0, 0, 0, 0, "12/17/2010 10:01:02 PM"},   {1, 1, 1, 1, "12/18/2010 11:02:03 PM"},
        {0, 0, 0, -62, "12/17/2010 10:00:00 PM"}, {0, 0, 1438, 58, "12/18/2010 10:00:00 PM"},
        {0, 1, 118, 58, "12/18/2010 1:00:00 AM"}, {0, 1, 58, 58, "12/18/2010"},  // exactly midnight: the date alone
        {-1, 25, 0, 0, "12/17/2010 11:01:02 PM"},
    };
    ScheduleWorld w;
    int row = 0;
    for (const Case& c : cases) {
        ASSERT_EQ(w.list.AddScheduledAction(action::Restart, c.days, c.hours, c.minutes, c.seconds, true), row);
        EXPECT_EQ(w.rows.Rows()[row].cells, (IScheduleRows::Cells{"Restart Computer", c.cell1, "", "Enabled"}));
        EXPECT_EQ(w.rows.Code(row), action::Restart);
        EXPECT_EQ(w.rows.Selected(), row);
        ++row;
    }
}

TEST(AddScheduledAction, DisabledUnknownAndUnwritableEntries) {
    ScheduleWorld w;
    EXPECT_EQ(w.list.AddScheduledAction(action::HangUpModem, 0, 0, 5, 0, false), 0);
    EXPECT_EQ(w.rows.Rows()[0].cells, (IScheduleRows::Cells{"Hang Up Modem", "", "", "Disabled"}));
    // A code without a schedule name gives -1 and adds no row, so the count and selection below
    // still belong to the first entry.
    for (const ActionCode code : {0, 16, 17, 1010})
        EXPECT_EQ(w.list.AddScheduledAction(code, 0, 0, 5, 0, true), -1) << code;
    // Beyond the year 9999 no text could hold it.
    EXPECT_EQ(w.list.AddScheduledAction(action::Restart, 3000000, 0, 0, 0, true), -1);
    EXPECT_EQ(w.rows.Count(), 1);
    EXPECT_EQ(w.rows.Selected(), 0);
}

TEST(ScheduleList, ReadsTheRecordBackFromTheCells) {
    ScheduleWorld w;
    // The state is compared without regard to case, and an empty time cell reads back as no moment
    // at all.
    w.rows.Append({"Stand By Computer", "12/18/2010 1:00:00 AM", "", "eNaBlEd"}, action::StandBy);
    w.rows.Append({"Stand By Computer", "", "", "Disabled"}, action::StandBy);
    const ScheduledAction first = w.list.ReadRecord(0);
    EXPECT_EQ(first.code, action::StandBy);
    EXPECT_TRUE(first.enabled);
    EXPECT_EQ(first.executeAt, Moment::FromCivil(2010, 12, 18, 1, 0, 0));
    const ScheduledAction second = w.list.ReadRecord(1);
    EXPECT_FALSE(second.enabled);
    EXPECT_FALSE(second.executeAt);
}
