#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "commands/CommandIds.h"
#include "commands/CommandRouter.h"

using namespace quillmere;

TEST(CommandRouter, RoutesByIdAndDisablesWhatHasNoHandler) {
    CCommandRouter router;
    int runs = 0;
    bool allowed = true;
    router.SetCommandHandler(
        cmd::kRefresh, [&] { ++runs; },
        [&](CommandState& s) {
            s.enabled = allowed;
            s.checked = true;
        });

    EXPECT_TRUE(router.Run(cmd::kRefresh));
    EXPECT_TRUE(router.State(cmd::kRefresh).checked);
    allowed = false;
    EXPECT_FALSE(router.Run(cmd::kRefresh));  // a disabled command runs nothing
    EXPECT_EQ(runs, 1);

    EXPECT_FALSE(router.State(cmd::kAbout).enabled);
    EXPECT_FALSE(router.Run(cmd::kAbout));

    // A handler may take its own route away while it runs.
    router.SetCommandHandler(cmd::kAbout, [&] {
        router.RemoveCommandHandler(cmd::kAbout);
        ++runs;
    });
    EXPECT_TRUE(router.Run(cmd::kAbout));
    EXPECT_FALSE(router.HasHandler(cmd::kAbout));
    EXPECT_EQ(runs, 2);
}

// The Qt frame enables an action's keys from this: every handler that comes or goes is told,
// a null handler as a removal, and a removal of nothing is no change.
TEST(CommandRouter, TellsItsListenerOfEveryHandlerThatComesOrGoes) {
    CCommandRouter router;
    std::vector<std::pair<int, bool>> told;
    router.SetListener([&](int id) { told.emplace_back(id, router.HasHandler(id)); });
    router.SetCommandHandler(cmd::kAbout, [] {});
    router.SetCommandHandler(cmd::kAbout, nullptr);
    router.RemoveCommandHandler(cmd::kAbout);
    router.SetCommandHandler(cmd::kExit, [] {});
    router.RemoveCommandHandler(cmd::kExit);
    const std::vector<std::pair<int, bool>> expected = {
        {cmd::kAbout, true}, {cmd::kAbout, false}, {cmd::kExit, true}, {cmd::kExit, false}};
    EXPECT_EQ(told, expected);
}
