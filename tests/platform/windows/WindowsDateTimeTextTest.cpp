#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/windows/WindowsDateTimeText.h"
#include "shared/DateTimeCases.h"

using namespace quillmere;
using namespace quillmere::test;

namespace {

// CTest runs this program once per locale: LC_ALL picks Wine's user locale and
// QUILLMERE_TEST_LOCALE names it ("de_DE").
std::string ExpectedLocale() {
    const char* name = std::getenv("QUILLMERE_TEST_LOCALE");
    return name ? name : "";
}

// The user's default locale, POSIX style.
std::string UserLocale() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {0};
    GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
    char narrow[LOCALE_NAME_MAX_LENGTH] = {0};
    WideCharToMultiByte(CP_ACP, 0, name, -1, narrow, sizeof narrow, nullptr, nullptr);
    std::string locale = narrow;
    std::replace(locale.begin(), locale.end(), '-', '_');
    return locale;
}

// Texts of this implementation alone: the ANSI code page and moments before day 0, whose
// DATE runs its fraction forward from a negative day.
struct OwnCase {
    const char* locale;
    CivilTime moment;
    const char* dateTime;
    const char* time;
};

const OwnCase kOwnCases[] = {
    {"en_US", {1899, 12, 29, 6, 0, 0}, "12/29/1899 6:00:00 AM", "6:00:00 AM"},
    {"en_US", {1899, 12, 1, 18, 0, 1}, "12/1/1899 6:00:01 PM", "6:00:01 PM"},
    // The afternoon designator in code page 1253.
    {"el_GR", {2010, 12, 17, 22, 1, 2}, "17/12/2010 10:01:02 \xec.\xec.", "10:01:02 \xec.\xec."},
};

std::vector<Moment> EdgeMoments() {
    return {
        Moment::FromCivil(1899, 12, 29, 23, 59, 59), Moment::FromCivil(1899, 12, 31, 0, 0, 1),
        Moment::FromCivil(1850, 7, 4, 12, 0, 0),     Moment::FromCivil(100, 1, 1, 0, 0, 1),
        Moment::FromCivil(9999, 12, 31, 23, 59, 59), Moment::FromCivil(2038, 1, 19, 3, 14, 8),
    };
}

bool RunsOnWine() {
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// Wine's German short date is d.M.yyyy where Windows has dd.MM.yyyy: there a text with a
// one-digit day or month is only read, not written.
bool WineWritesOtherwise(const DateTimeCase& c) {
    return RunsOnWine() && std::string(c.locale) == "de_DE" && (c.moment.day < 10 || c.moment.month < 10);
}

struct WindowsDateTimeTextTest : ::testing::Test {
    CWindowsDateTimeText text;
};

}  // namespace

TEST_F(WindowsDateTimeTextTest, RunsUnderTheLocaleItWasGiven) {
    if (ExpectedLocale().empty())
        GTEST_SKIP() << "QUILLMERE_TEST_LOCALE is not set";
    EXPECT_EQ(UserLocale(), ExpectedLocale()) << "LC_ALL did not reach Wine's user locale";
}

TEST_F(WindowsDateTimeTextTest, MeetsTheSharedCasesOfItsLocale) {
    const std::string locale = UserLocale();
    const Moment day0 = Moment::FromCivil(1899, 12, 30);
    int matched = 0;
    for (const DateTimeCase& c : kDateTimeCases) {
        if (locale != c.locale)
            continue;
        ++matched;
        const Moment moment = Moment::FromCivil(c.moment);
        const auto read = text.Parse(c.text);
        switch (c.kind) {
        case TextKind::DateTime:
            if (!WineWritesOtherwise(c)) {
                EXPECT_EQ(text.FormatDateTime(moment), c.text);
            }
            ASSERT_TRUE(read.has_value()) << c.text;
            EXPECT_EQ(DescribeMoment(*read), DescribeMoment(moment)) << c.text;
            break;
        case TextKind::Time:
            EXPECT_EQ(text.FormatTime(moment), c.text);
            ASSERT_TRUE(read.has_value()) << c.text;
            EXPECT_EQ(DescribeMoment(*read),
                      DescribeMoment(day0.AddSeconds(moment.WholeSeconds() - moment.DateOnly().WholeSeconds())))
                << c.text;
            break;
        case TextKind::ReadOnly:
            ASSERT_TRUE(read.has_value()) << c.text;
            EXPECT_EQ(DescribeMoment(*read), DescribeMoment(moment)) << c.text;
            break;
        case TextKind::Reject:
            EXPECT_FALSE(read.has_value()) << '"' << c.text << "\" read as " << DescribeMoment(*read);
            break;
        }
    }
    for (const OwnCase& c : kOwnCases) {
        if (locale != c.locale)
            continue;
        ++matched;
        const Moment moment = Moment::FromCivil(c.moment);
        EXPECT_EQ(text.FormatDateTime(moment), c.dateTime);
        EXPECT_EQ(text.FormatTime(moment), c.time);
        const auto read = text.Parse(c.dateTime);
        ASSERT_TRUE(read.has_value()) << c.dateTime;
        EXPECT_EQ(DescribeMoment(*read), DescribeMoment(moment)) << c.dateTime;
    }
    if (matched == 0)
        GTEST_SKIP() << "no fixed texts for " << locale;
}

TEST_F(WindowsDateTimeTextTest, EveryTextReadsBackToTheSameSecond) {
    std::vector<Moment> moments = RoundTripMoments();
    const std::vector<Moment> edges = EdgeMoments();
    moments.insert(moments.end(), edges.begin(), edges.end());
    const std::vector<std::string> failures = RoundTripFailures(text, moments);
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;

    // The date alone at midnight, else the date, one space and the time.
    for (const Moment& m : RoundTripMoments()) {
        const std::string written = text.FormatDateTime(m);
        const std::string date = text.FormatDateTime(m.DateOnly());
        if (m.IsMidnight()) {
            ASSERT_EQ(written.find(text.FormatTime(m)), std::string::npos) << written;
        } else {
            ASSERT_EQ(written, date + " " + text.FormatTime(m));
        }
    }
}

TEST_F(WindowsDateTimeTextTest, UnreadableTextsGiveNothing) {
    using namespace std::string_literals;
    for (const std::string& bad :
         {"12/17/2010\0 10:01:02 PM"s, "17.12.2010\0"s, std::string(100000, '7'), "\xff\xfe\xfd"s, "\t\r\n"s}) {
        EXPECT_FALSE(text.Parse(bad).has_value()) << bad.substr(0, 40);
    }
    // Beyond the conversion's years nothing is written.
    EXPECT_EQ(text.FormatDateTime(Moment::FromCivil(10000, 1, 1, 0, 0, 1)), "");
    EXPECT_EQ(text.FormatDateTime(Moment::FromCivil(99, 12, 31, 23, 59, 59)), "");
}
