/*
 * Checks which action code each hot key id leads to, and that other ids lead to none.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/ActionCode.h"
#include "hotkeys/HotKeyRoutes.h"

using namespace quillmere;

TEST(HotKeyRoutes, EachIdRunsItsAction) {
    const std::pair<int, ActionCode> routes[] = {{1007, 9}, {1008, 10}, {1009, 11}, {1010, 12}, {1013, 8}, {1015, 1},
                                                 {1017, 3}, {1019, 2},  {1021, 5},  {1023, 7},  {1027, 6}, {1030, 4}};
    for (const auto& [id, code] : routes)
        EXPECT_EQ(HotKeyActionCode(id), code) << id;
    // 1016 is close to real ids but belongs to a "Clr" button.
    for (int id : {0, 1011, 1016, 2000, -1})
        EXPECT_EQ(HotKeyActionCode(id), action::None) << id;
}
