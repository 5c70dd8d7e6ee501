#pragma once

#include <set>
#include <string>

#include <QStringList>

#include "harness/TestEnvironment.h"

namespace quillmere::test {

// A test client of our own that stands in for other programs' windows (see X11TestClient
// and WaylandTestClient): started with one argument per window, it prints "ready" once they
// are shown and "close LABEL" for each close request it receives.
class CloseRecordingClient {
public:
    // Starts the client and waits until it is ready; throws std::runtime_error, with what
    // it said, when it does not come up.
    CloseRecordingClient(TestEnvironment& env, const QString& program, const QStringList& windows);

    ChildProcess& Process() { return process_; }
    // The labels of the windows asked to close, each once.
    std::set<std::string> Closed() const;
    // Waits until at least these windows were asked to close, then a little longer for any
    // request that should not come; the labels closed by then.
    std::set<std::string> WaitForCloses(const std::set<std::string>& expected, int timeoutMs = 5000) const;

protected:
    // What the client printed up to "ready".
    const QStringList& StartLines() const { return lines_; }

private:
    ChildProcess& process_;
    QStringList lines_;
};

}  // namespace quillmere::test
