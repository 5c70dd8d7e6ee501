#pragma once

// waybar with its tray alone, at the top of the environment's headless sway: a real
// StatusNotifierItem host of the wlroots desktops (its tray owns org.kde.StatusNotifierWatcher,
// hosts the items registered with it, draws their icons in the bar, sends a click on one as
// Activate and shows its dbusmenu menu). It reads a configuration and a style of the test's
// own, so the machine's are never read.
//
//   TestEnvironment env;
//   env.StartSway();
//   env.StartSessionBus();
//   Waybar bar(env);                       // returns once its tray hosts items
//   ... start a program, then bar.Watcher().ItemOf(pid), bar.Pixels() ...
//
// The headless compositor has no pointer, so a test sends the host's calls itself.

#include <cstdint>
#include <vector>

#include "harness/StatusNotifierWatcherQuery.h"
#include "harness/TestEnvironment.h"

namespace quillmere::test {

class Waybar {
public:
    // The bar's height in pixels; its tray draws icons of 22.
    static constexpr int kHeight = 30;

    // Writes the configuration, starts waybar on Wayland and waits for its watcher with a
    // host. Needs StartSway and StartSessionBus; throws std::runtime_error (with waybar's
    // output) when it is missing or does not come up in time. The environment stops it.
    explicit Waybar(TestEnvironment& env);

    // Its watcher, asked over the environment's session bus.
    StatusNotifierWatcherQuery Watcher() const;
    // The bar as the compositor shows it (captured by grim), 0xRRGGBB each, row by row;
    // empty when it cannot be captured.
    std::vector<std::uint32_t> Pixels() const;

private:
    TestEnvironment& env_;
};

}  // namespace quillmere::test
