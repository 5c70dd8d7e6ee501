#include <gtest/gtest.h>

#include <string>

#include "daily/Battery.h"
#include "fakes/FakePowerStatus.h"

using namespace quillmere;
using namespace quillmere::test;

TEST(Battery, TheNoteFollowsTheAcLineStatus) {
    struct Case {
        bool answers;
        int acLine;
        const char* note;
    };
    const Case cases[] = {
        {true, 0,
         "Note : Computer is Battery Powered. Resume Operation Might Require Connection with Electricity to Work."},
        {true, 1, "Note : Computer is Connected to Electricity which is required for Resume Operation to Work."},
        {true, 255, "Note : Power Status Unknown. Resume Operation Might Require Connection with Electricity to Work."},
        {true, 7, ""},
        // No source answered: the status is unknown, whatever was read before.
        {false, 0, "Note : Power Status Unknown. Resume Operation Might Require Connection with Electricity to Work."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.acLine);
        FakePowerStatus source;
        source.acLineStatus = 1;
        CBattery battery(source);
        EXPECT_TRUE(battery.IsValid());
        source.answers = c.answers;
        source.acLineStatus = c.acLine;
        EXPECT_EQ(battery.Refresh(), c.answers);
        EXPECT_EQ(battery.IsValid(), c.answers);
        EXPECT_EQ(PowerStatusNote(battery.AcLineStatus()), c.note);
        EXPECT_EQ(source.reads, 2);
    }
}
