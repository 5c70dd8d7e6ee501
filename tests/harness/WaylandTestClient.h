#pragma once

// Windows of a Wayland client of our own on the environment's compositor (StartSway),
// standing in for the programs (browsers) that the closing actions ask to close; it records
// every close request (xdg_toplevel.close) it receives.
//
//   WaylandTestClient client(env, {"firefox:firefox", "dialog:firefox:t", "term:foot"});
//   ... the action ...
//   EXPECT_EQ(client.WaitForCloses({"firefox"}), (std::set<std::string>{"firefox"}));
//
// A window is LABEL:APPID[:FLAGS]; FLAGS: t a dialog of the client's first window
// (xdg_toplevel.set_parent). The windows stay open when asked to close.

#include "harness/CloseRecordingClient.h"

namespace quillmere::test {

class WaylandTestClient : public CloseRecordingClient {
public:
    // Starts the client on WAYLAND_DISPLAY and waits until the compositor has shown its
    // windows; throws std::runtime_error when it does not come up.
    WaylandTestClient(TestEnvironment& env, const QStringList& windows);
};

}  // namespace quillmere::test
