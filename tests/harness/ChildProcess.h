#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <stdexcept>

#include <QString>
#include <QStringList>

namespace quillmere::test {

// A program a test started, in a process group of its own. Destroying it (or Stop())
// ends the whole group: SIGTERM, a bounded wait, then SIGKILL. The child also gets
// SIGTERM should the test process die first, so a crashed test leaves nothing behind.
class ChildProcess {
public:
    // Starts argv[0] (an absolute path, or a name looked up on PATH) with the rest of argv
    // as arguments and the test process's current environment. Standard output and error
    // are appended to logPath. passFd, when not -1, is given to the child as its fd 3
    // (for Xvfb -displayfd and dbus-daemon --print-address). Throws std::runtime_error
    // when the program cannot be found or started.
    ChildProcess(const QStringList& argv, const QString& logPath, int passFd = -1);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    const QStringList& Arguments() const { return argv_; }
    const QString& LogPath() const { return logPath_; }
    // What the child wrote to its standard output and error so far.
    QString LogText() const;

    bool IsRunning();
    // Waits up to timeoutMs for the child to end. Its exit status (128 + the signal number
    // when a signal ended it), or nothing while it still runs.
    std::optional<int> WaitForExit(int timeoutMs);
    // Ends the process group; safe to call more than once.
    void Stop();

private:
    // True once the child has ended (it stays a zombie until Reap, keeping its group id).
    bool HasEnded();
    void Reap();

    QStringList argv_;
    QString logPath_;
    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = 0;
};

// The absolute path of a program on PATH, or empty.
QString FindProgram(const QString& name);

// An error naming what the child failed to do, with its command line and the tail of its
// output.
std::runtime_error ChildFailure(const QString& what, ChildProcess& child);

// Polls the condition (processing events) until it holds; false once timeoutMs pass or
// the child that should bring it about has ended.
bool WaitWhileRunning(ChildProcess& child, const std::function<bool()>& condition, int timeoutMs = 20000);

}  // namespace quillmere::test
