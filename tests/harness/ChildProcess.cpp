#include "harness/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

extern char** environ;

namespace quillmere::test {
namespace {

constexpr int kTermGraceMs = 3000;

std::runtime_error Failure(const QString& text) { return std::runtime_error(text.toStdString()); }

}  // namespace

QString FindProgram(const QString& name) { return QStandardPaths::findExecutable(name); }

std::runtime_error ChildFailure(const QString& what, ChildProcess& child) {
    constexpr int kMax = 2000;
    const QString output = child.LogText();
    const QString tail = output.size() > kMax ? QStringLiteral("...") + output.right(kMax) : output;
    const QString running = child.IsRunning() ? QStringLiteral("still running") : QStringLiteral("exited");
    return std::runtime_error(
        (what + " (" + child.Arguments().join(' ') + ", " + running + "). Its output:\n" + tail).toStdString());
}

bool WaitWhileRunning(ChildProcess& child, const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs || !child.IsRunning())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

ChildProcess::ChildProcess(const QStringList& argv, const QString& logPath, int passFd)
    : argv_(argv), logPath_(logPath) {
    if (argv.isEmpty())
        throw Failure("ChildProcess: no program given");
    // A name with a slash is taken as a path; a bare name is looked up on PATH.
    const QString program = argv.first().contains('/') ? argv.first() : FindProgram(argv.first());
    if (program.isEmpty() || ::access(QFile::encodeName(program).constData(), X_OK) != 0)
        throw Failure(argv.first() + " is not installed (not found on PATH), and this test needs it");

    // Everything the child needs is prepared before fork: after it, only async-signal-safe
    // calls are allowed, since other threads (Qt's D-Bus thread) may hold locks.
    std::vector<QByteArray> storage;
    storage.reserve(static_cast<std::size_t>(argv.size()));
    for (const QString& arg : argv)
        storage.push_back(arg.toLocal8Bit());
    // These pointers go into the buffers of storage, so storage must be complete before they are
    // taken and stay untouched until execve.
    std::vector<char*> args;
    for (QByteArray& arg : storage)
        args.push_back(arg.data());
    args.push_back(nullptr);
    const QByteArray path = QFile::encodeName(program);

    // Close-on-exec applies to this descriptor only; the copies dup2 makes on 1 and 2 stay open in
    // the program.
    const int logFd = ::open(QFile::encodeName(logPath).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (logFd < 0)
        throw Failure("ChildProcess: cannot open the log " + logPath + ": " +
                      QString::fromLocal8Bit(std::strerror(errno)));
    const int nullFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // Taken before fork so the child can tell whether its parent is still the same process.
    const pid_t parent = ::getpid();

    const pid_t pid = ::fork();
    if (pid < 0) {
        // Saved first, since close may overwrite errno.
        const int error = errno;
        ::close(logFd);
        if (nullFd >= 0)
            ::close(nullFd);
        throw Failure("ChildProcess: fork failed: " + QString::fromLocal8Bit(std::strerror(error)));
    }
    if (pid == 0) {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, no death signal will come; a changed parent
        // pid reveals that.
        if (::getppid() != parent)
            ::_exit(127);
        // A blocked signal mask and ignored signals survive execve, so both are reset for the
        // program.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        ::sigaction(SIGPIPE, &dfl, nullptr);
        if (nullFd >= 0)
            ::dup2(nullFd, 0);
        ::dup2(logFd, 1);
        ::dup2(logFd, 2);
        // dup2 of 3 onto itself would leave close-on-exec set, so the flag is cleared by hand. Any
        // other descriptor moves to 3 only after the log has been copied to 1 and 2, as logFd may
        // itself be 3.
        if (passFd == 3)
            ::fcntl(3, F_SETFD, 0);
        else if (passFd >= 0)
            ::dup2(passFd, 3);
        ::close_range(passFd >= 0 ? 4 : 3, ~0U, 0);
        ::execve(path.constData(), args.data(), environ);
        ::_exit(127);
    }
    // Also from this side, so that the group exists before Stop can signal it.
    ::setpgid(pid, pid);
    pid_ = pid;
    ::close(logFd);
    if (nullFd >= 0)
        ::close(nullFd);
}

ChildProcess::~ChildProcess() { Stop(); }

QString ChildProcess::LogText() const {
    QFile file(logPath_);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(file.readAll());
}

bool ChildProcess::HasEnded() {
    if (reaped_)
        return true;
    // Zeroed because WNOHANG also succeeds while the child still runs; si_pid then stays 0 and
    // does not match.
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return errno == ECHILD;
    return info.si_pid == pid_;
}

void ChildProcess::Reap() {
    if (reaped_)
        return;
    // The zombie leader still holds the group id, so this reaches only our own stragglers.
    ::kill(-pid_, SIGKILL);
    // A signal may interrupt the wait, which is then simply repeated.
    while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
}

bool ChildProcess::IsRunning() { return pid_ > 0 && !HasEnded(); }

std::optional<int> ChildProcess::WaitForExit(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!HasEnded()) {
        // On a timeout the child is left running and unreaped, so the caller may wait again or
        // call Stop.
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Reap();
    if (WIFEXITED(status_))
        return WEXITSTATUS(status_);
    // Follows the shell's convention: a child ended by SIGTERM, signal 15, gives 143.
    if (WIFSIGNALED(status_))
        return 128 + WTERMSIG(status_);
    return -1;
}

void ChildProcess::Stop() {
    // Makes repeated calls harmless, including the destructor's after WaitForExit.
    if (pid_ <= 0 || reaped_)
        return;
    if (!HasEnded()) {
        ::kill(-pid_, SIGTERM);
        // Polls for the grace period; a leader that outlasts it gets SIGKILL from Reap.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTermGraceMs);
        while (!HasEnded() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Reap();
}

}  // namespace quillmere::test
