#include <gtest/gtest.h>

#include <string>

#include "accessories/Tip.h"

using namespace quillmere;

TEST(Tip, SplitsTheFieldsOfALine) {
    struct Case {
        const char* line;
        Tip expected;
    };
    const Case cases[] = {
        {"Text only", {"Text only", "Did you know...", "", 0}},
        {"Text\tHeader", {"Text", "Header", "", 0}},
        {"Text\t\tFooter", {"Text", "Did you know...", "Footer", 0}},
        {"Text\tHeader\tFooter", {"Text", "Header", "Footer", 0}},
        {"Text\tHeader\tFooter\t42", {"Text", "Header", "Footer", 42}},
        {"Text\tHeader\tFooter\t17 more", {"Text", "Header", "Footer", 17}},
        {"Text\tHeader\tFooter\tnone", {"Text", "Header", "Footer", 0}},
        {"Text\tHeader\tFooter\t99999999999", {"Text", "Header", "Footer", 0}},
        {"Text\t\t\t7", {"Text", "Did you know...", "", 7}},
        {"Text\tHeader\tFooter\t3\tignored", {"Text", "Header", "Footer", 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tip::FromLine(c.line), c.expected) << c.line;
}
