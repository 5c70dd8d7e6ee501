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
#include <set>
#include <string>

#include <QStringList>

#include "harness/TestEnvironment.h"

namespace quillmere::test {

class X11TestClient {
public:
    // Starts the client on the environment's display and waits until its windows are
    // mapped; throws std::runtime_error when it does not come up.
    X11TestClient(TestEnvironment& env, const QStringList& windows);

    std::uint32_t Id(const std::string& label) const;
    ChildProcess& Process() { return process_; }
    // The labels of the windows that received WM_DELETE_WINDOW, each once.
    std::set<std::string> Closed() const;
    // Waits until at least these windows were asked to close, then a little longer for any
    // request that should not come; the labels closed by then.
    std::set<std::string> WaitForCloses(const std::set<std::string>& expected, int timeoutMs = 5000) const;

private:
    ChildProcess& process_;
    QStringList lines_;
};

}  // namespace quillmere::test
