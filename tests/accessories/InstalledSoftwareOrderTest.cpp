#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accessories/InstalledSoftwareOrder.h"

using quillmere::software::SortedForDisplay;

namespace {

using Names = std::vector<std::string>;

}  // namespace

TEST(InstalledSoftwareOrder, SortsWithoutRegardToCase) {
    struct Case {
        const char* name;
        Names found;
        Names shown;
    };
    const Case cases[] = {
        {"case does not count", {"zip", "Archive", "beta", "Zebra"}, {"Archive", "beta", "Zebra", "zip"}},
        {"duplicates stay side by side", {"Git", "Vim", "Git"}, {"Git", "Git", "Vim"}},
        {"names equal but for case keep the system's order",
         {"vlc", "Editor", "VLC", "Vlc"},
         {"Editor", "vlc", "VLC", "Vlc"}},
        {"an empty name comes first", {"Calc", "", "Draw"}, {"", "Calc", "Draw"}},
        {"a prefix comes before the longer name", {"Office Suite", "office"}, {"office", "Office Suite"}},
        {"other bytes compare as they are, letters as lower case",
         {"b", "7-Zip", "_tool", "A"},
         {"7-Zip", "_tool", "A", "b"}},
        {"bytes above ASCII after the letters, unchanged",
         {"\xc3\x89"
          "diteur",
          "zed", "Abc"},
         {"Abc", "zed",
          "\xc3\x89"
          "diteur"}},
        {"nothing installed", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SortedForDisplay(c.found), c.shown) << c.name;
}
