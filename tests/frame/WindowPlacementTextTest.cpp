/*
 * Checks that CWindowPlacementText reads a window placement from six comma-separated integers and
 * writes it back the same way. A table of texts drives Parse through accepted and refused input,
 * comparing each field on success. The second test formats values at the limits of int and feeds
 * the text back to Parse, so the two directions are held to one format.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "frame/WindowPlacementText.h"

namespace quillmere {
namespace {

using Values = CWindowPlacementText::Values;

// An empty expected means Parse must refuse the text outright rather than return some of the
// numbers.
struct ParseCase {
    const char* text;
    std::optional<Values> expected;
};

Values V(int l, int t, int r, int b, int show, int flags) { return Values{l, t, r, b, show, flags}; }

TEST(WindowPlacementText, ParsesLikeScanf) {
    const ParseCase cases[] = {
        {"120,80,920,680,1,0", V(120, 80, 920, 680, 1, 0)},
        {"1,2,3,4,5,6 trailing", V(1, 2, 3, 4, 5, 6)},
        {"1,2,3,4,5,6,7", V(1, 2, 3, 4, 5, 6)},
        {"1,2,3,4,5,6.5", V(1, 2, 3, 4, 5, 6)},
        {" 1, 2,3,4,5,6", V(1, 2, 3, 4, 5, 6)},
        {"\t1,\n2,3,4,5,6", V(1, 2, 3, 4, 5, 6)},
        {"-1600,-20,-800,580,3,0", V(-1600, -20, -800, 580, 3, 0)},
        {"+1,2,3,4,5,6", V(1, 2, 3, 4, 5, 6)},
        {"007,2,3,4,5,6", V(7, 2, 3, 4, 5, 6)},
        {"2147483647,-2147483648,0,0,1,0", V(INT_MAX, INT_MIN, 0, 0, 1, 0)},
        // Fewer than six numbers, or not numbers where they belong.
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"120,80,920,680,1", std::nullopt},
        {"120,80,920,680,1,", std::nullopt},
        {"x120,80,920,680,1,0", std::nullopt},
        {"120;80;920;680;1;0", std::nullopt},
        {"1 ,2,3,4,5,6", std::nullopt},  // a comma must follow its number at once
        {"1,2,3,-,5,6", std::nullopt},
        {"1,2,3,4,5,- 6", std::nullopt},
        // Numbers that do not fit an int.
        {"2147483648,0,0,0,1,0", std::nullopt},
        {"0,-2147483649,0,0,1,0", std::nullopt},
        {"0,0,0,0,1,99999999999999999999999", std::nullopt},
    };
    for (const ParseCase& c : cases) {
        // The cases carry no names, so the quoted text identifies the failing row and keeps blanks
        // visible.
        SCOPED_TRACE(std::string("text: \"") + c.text + "\"");
        const std::optional<Values> got = CWindowPlacementText::Parse(c.text);
        // Stops the test on a mismatch, because the comparisons below dereference both optionals.
        // Past this line either both hold values or both are empty, and the empty pair has nothing
        // more to compare.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (!got)
            continue;
        EXPECT_EQ(got->left, c.expected->left);
        EXPECT_EQ(got->top, c.expected->top);
        EXPECT_EQ(got->right, c.expected->right);
        EXPECT_EQ(got->bottom, c.expected->bottom);
        EXPECT_EQ(got->showCommand, c.expected->showCommand);
        EXPECT_EQ(got->flags, c.expected->flags);
    }
}

TEST(WindowPlacementText, FormatsWhatItReads) {
    EXPECT_EQ(CWindowPlacementText::Format(V(120, 80, 920, 680, 1, 0)), "120,80,920,680,1,0");
    // INT_MIN is the awkward value: its magnitude, 2147483648, is one more than INT_MAX, so a
    // reader that collects digits as a positive int and then negates would overflow.
    const Values extreme = V(INT_MIN, INT_MAX, -1, 0, 3, 0);
    const std::string text = CWindowPlacementText::Format(extreme);
    EXPECT_EQ(text, "-2147483648,2147483647,-1,0,3,0");
    const std::optional<Values> back = CWindowPlacementText::Parse(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->left, extreme.left);
    EXPECT_EQ(back->top, extreme.top);
    EXPECT_EQ(back->right, extreme.right);
    EXPECT_EQ(back->showCommand, 3);
}

}  // namespace
}  // namespace quillmere
