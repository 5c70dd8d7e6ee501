#pragma once

// Windows of a program of our own on the test's X display, standing in for the programs
// (browsers) that the closing actions ask to close; it records every close request it
// receives.
//
//   X11TestClient client(env, {"ie:iexplore:IEFrame", "popup:iexplore:IEFrame:t"});
//   ... the action ...
//   EXPECT_TRUE(client.WaitForCloses({"ie"}));
//
// A window is LABEL:INSTANCE:CLASS[:FLAGS] (INSTANCE and CLASS make WM_CLASS); FLAGS:
// t a pop-up (WM_TRANSIENT_FOR names the client's first window), n takes no
// WM_DELETE_WINDOW, f inside a frame of its own and carrying WM_STATE, as a reparenting
// window manager leaves a client. The windows stay open when asked to close.

#include <cstdint>
#include <string>

#include "harness/CloseRecordingClient.h"

namespace quillmere::test {

class X11TestClient : public CloseRecordingClient {
public:
    // Starts the client on the environment's display and waits until its windows are
    // mapped; throws std::runtime_error when it does not come up.
    X11TestClient(TestEnvironment& env, const QStringList& windows);

    std::uint32_t Id(const std::string& label) const;
};

}  // namespace quillmere::test
