/*
 * Checks the hibernate-and-resume choice without opening a window: reading the two number fields,
 * turning a choice into a wake time, and keeping it in the settings. The first two are driven by
 * tables, with a fresh choice built for each row so that no row sees another's values. The current
 * time is passed in as a fixed moment, which makes the expected wake times exact. The settings
 * test looks at the raw integers in the fake store as well as at the choice loaded back.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "daily/HibernateResumeChoice.h"
#include "fakes/FakeServices.h"
#include "settings/SettingsKeys.h"

using namespace quillmere;
using namespace quillmere::test;

namespace {

const Moment kNow = Moment::FromCivil(2011, 3, 1, 10, 0, 0);

}  // namespace

TEST(HibernateResumeChoice, TitleNamesTheProgram) {
    EXPECT_EQ(hibernate::texts::Title(), "Quillmere - Hibernate and WakeUp");
}

// Both fields must hold an integer, but only the minutes have a range. A refusal carries the
// message and inHours, which tells which field caused it.
TEST(HibernateResumeChoice, FieldsTakeAnyHoursAndMinutesUpTo59) {
    struct Case {
        const char* hours;
        const char* minutes;
        const char* message;  // none: read
        bool inHours;
    };
    const Case cases[] = {
        {"0", "1", nullptr, false},
        {"-3", "0", nullptr, false},
        {" 250 ", "59", nullptr, false},
        {"x", "1", "Enter an integer.", true},
        {"", "1", "Enter an integer.", true},
        {"99999999999", "1", "Enter an integer.", true},
        {"1", "5x", "Enter an integer.", false},
        {"1", "60", "Enter an integer between 0 and 59.", false},
        {"1", "-1", "Enter an integer between 0 and 59.", false},
        // The hours are read first.
        {"x", "60", "Enter an integer.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hours) + " / " + c.minutes);
        CHibernateResumeChoice choice;
        // No accepted row uses 7 or 8, so a value that was not written shows up. In the row "1" /
        // "5x" the hours are readable, yet they must stay 7 because the minutes are refused.
        choice.hours = 7;
        choice.minutes = 8;
        const auto refused = choice.ReadFields(c.hours, c.minutes);
        if (!c.message) {
            ASSERT_FALSE(refused);
            // std::stoi skips leading blanks and stops at trailing ones, so " 250 " is expected as
            // 250.
            EXPECT_EQ(choice.hours, std::stoi(c.hours));
            EXPECT_EQ(choice.minutes, std::stoi(c.minutes));
            continue;
        }
        ASSERT_TRUE(refused);
        EXPECT_STREQ(refused->message, c.message);
        EXPECT_EQ(refused->inHours, c.inHours);
        EXPECT_EQ(choice.hours, 7);  // a refusal changes nothing
        EXPECT_EQ(choice.minutes, 8);
    }
}

TEST(HibernateResumeChoice, AfterCountsFromNowAndAtMustNotBePast) {
    struct Case {
        const char* what;
        int option;
        int hours;
        int minutes;
        Moment date;
        Moment time;
        bool accepted;
        // Empty both for a refused choice and for an accepted one that has no nameable date, so it
        // is checked apart from accepted.
        std::optional<Moment> wake;
    };
    const Moment today = kNow.DateOnly();
    // The date is more than a century before kNow, so a wake time that took its day from the time
    // value would be plainly wrong.
    const Moment timeOnly = Moment::FromCivil(1899, 12, 30, 10, 0, 0);
    const Case cases[] = {
        {"after the defaults", CHibernateResumeChoice::kAfter, 0, 1, today, timeOnly, true, kNow.AddSeconds(60)},
        {"after nothing", CHibernateResumeChoice::kAfter, 0, 0, today, timeOnly, true, kNow},
        {"after negative hours", CHibernateResumeChoice::kAfter, -2, 30, today, timeOnly, true, kNow.AddSeconds(-5400)},
        {"after many hours", CHibernateResumeChoice::kAfter, 100, 59, today, timeOnly, true,
         kNow.AddSeconds(100 * 3600 + 59 * 60)},
        {"at one second ago", CHibernateResumeChoice::kAt, 0, 1, today, timeOnly.AddSeconds(-1), false, std::nullopt},
        {"at this second", CHibernateResumeChoice::kAt, 0, 1, today, timeOnly, true, kNow},
        // Only the date's day and the time's time of day count.
        {"at tomorrow", CHibernateResumeChoice::kAt, 9, 9, Moment::FromCivil(2011, 3, 2, 23, 0, 0),
         Moment::FromCivil(2000, 1, 1, 6, 15, 30), true, Moment::FromCivil(2011, 3, 2, 6, 15, 30)},
        {"at yesterday", CHibernateResumeChoice::kAt, 0, 1, Moment::FromCivil(2011, 2, 28), timeOnly, false,
         std::nullopt},
        // No date the program can name: the dialog closes and nothing is armed.
        {"after beyond the last day", CHibernateResumeChoice::kAfter, 2000000000, 0, today, timeOnly, true,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CHibernateResumeChoice choice;
        choice.option = c.option;
        choice.hours = c.hours;
        choice.minutes = c.minutes;
        // For -2 hours and 30 minutes the offset is -7200 + 1800 = -5400 seconds, which gives
        // 08:30; "After" accepts it although it is past.
        const CHibernateResumeChoice::Outcome outcome = choice.Accept(kNow, c.date, c.time);
        EXPECT_EQ(outcome.accepted, c.accepted);
        EXPECT_EQ(outcome.wakeTime, c.wake);
    }
}

TEST(HibernateResumeChoice, SettingsKeepTheChoice) {
    FakeServices world;
    CHibernateResumeChoice defaults = CHibernateResumeChoice::Load(world.settings);
    EXPECT_EQ(defaults.option, CHibernateResumeChoice::kAfter);
    EXPECT_EQ(defaults.hours, 0);
    EXPECT_EQ(defaults.minutes, 1);

    CHibernateResumeChoice choice;
    choice.option = CHibernateResumeChoice::kAt;
    choice.hours = -4;
    choice.minutes = 59;
    choice.Save(world.settings);
    // at() throws for an entry that was not saved, so a missing key cannot pass for a stored zero.
    const auto stored = [&world](const char* key) { return world.store.ints.at({keys::kSettings, key}); };
    EXPECT_EQ(stored(keys::kResumeOption), 1);
    EXPECT_EQ(stored(keys::kResumeHours), -4);
    EXPECT_EQ(stored(keys::kResumeMins), 59);
    const CHibernateResumeChoice loaded = CHibernateResumeChoice::Load(world.settings);
    EXPECT_EQ(loaded.option, CHibernateResumeChoice::kAt);
    EXPECT_EQ(loaded.hours, -4);

    // An option that is neither is taken as "After".
    world.settings.SetResumeOption(7);
    EXPECT_EQ(CHibernateResumeChoice::Load(world.settings).option, CHibernateResumeChoice::kAfter);
}
