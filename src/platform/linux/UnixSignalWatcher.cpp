#include "platform/linux/UnixSignalWatcher.h"

#include <QFile>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <utility>

namespace quillmere {
namespace {

// What the handler passes on: one write, far below the size a pipe writes whole.
struct SignalRecord {
    std::int32_t number;
    std::int32_t code;
    std::int32_t sender;
};

int g_pipe[2] = {-1, -1};

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

void OnSignal(int signalNumber, siginfo_t* info, void*) {
    const int saved = errno;
    const SignalRecord record{signalNumber, info ? info->si_code : SI_KERNEL, info ? info->si_pid : 0};
    // Nothing to do on failure: the pipe is full of requests already.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &record, sizeof record);
    errno = saved;
}

// Caught rather than ignored, so that programs started from here get the default again.
void OnBrokenPipe(int) {}

void SetHandler(int signalNumber, void (*handler)(int, siginfo_t*, void*)) {
    struct sigaction action = {};
    action.sa_sigaction = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    ::sigaction(signalNumber, &action, nullptr);
}

void SetHandler(int signalNumber, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signalNumber, &action, nullptr);
}

// Ends the process as the signal would have without a handler.
[[noreturn]] void EndBy(int signalNumber) {
    SetHandler(signalNumber, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signalNumber);
    ::_exit(128 + signalNumber);
}

std::string ProcessName(pid_t pid) {
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return comm.readAll().trimmed().toStdString();
}

}  // namespace

CUnixSignalWatcher::CUnixSignalWatcher(QObject* parent) : QObject(parent) {}

CUnixSignalWatcher::~CUnixSignalWatcher() {
    if (!thread_.joinable())
        return;
    for (int signalNumber : kEndSignals)
        SetHandler(signalNumber, SIG_DFL);
    SetHandler(SIGPIPE, SIG_DFL);
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    [[maybe_unused]] const ssize_t written = ::write(stop_[1], "", 1);
    thread_.join();
    ::close(stop_[0]);
    ::close(stop_[1]);
}

void CUnixSignalWatcher::Watch(Request onRequest, Request lastWord) {
    if (thread_.joinable())
        return;
    onRequest_ = std::move(onRequest);
    lastWord_ = std::move(lastWord);
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    if (::pipe2(stop_, O_CLOEXEC) != 0)
        return;
    thread_ = std::thread([this] { WatchPipe(); });
    for (int signalNumber : kEndSignals)
        SetHandler(signalNumber, OnSignal);
    SetHandler(SIGPIPE, OnBrokenPipe);
}

void CUnixSignalWatcher::WatchPipe() {
    // The end signals stay with the other threads: this one must never be the one that
    // sits in the handler while it waits.
    sigset_t ends;
    sigemptyset(&ends);
    for (int signalNumber : kEndSignals)
        sigaddset(&ends, signalNumber);
    ::pthread_sigmask(SIG_BLOCK, &ends, nullptr);
    unsigned serial = 0;
    for (;;) {
        pollfd watched[2] = {{g_pipe[0], POLLIN, 0}, {stop_[0], POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (watched[1].revents != 0)
            return;
        SignalRecord record{};
        if (::read(g_pipe[0], &record, sizeof record) != static_cast<ssize_t>(sizeof record))
            continue;
        const std::string who = Describe(record.number, record.code, record.sender);
        const unsigned mine = ++serial;
        QMetaObject::invokeMethod(
            this, [this, mine, who] { Take(mine, who); }, Qt::QueuedConnection);
        std::unique_lock<std::mutex> lock(mutex_);
        const bool taken =
            changed_.wait_for(lock, std::chrono::seconds(kGraceSeconds), [&] { return taken_ >= mine || stopping_; });
        if (stopping_)
            return;
        if (!taken) {
            lock.unlock();
            if (lastWord_)
                lastWord_(who);
            EndBy(record.number);
        }
    }
}

void CUnixSignalWatcher::Take(unsigned serial, const std::string& who) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        taken_ = serial;
    }
    changed_.notify_all();
    if (onRequest_)
        onRequest_(who);
}

std::string CUnixSignalWatcher::Describe(int signalNumber, int code, pid_t sender) {
    std::string name = signalNumber == SIGTERM  ? "SIGTERM"
                       : signalNumber == SIGINT ? "SIGINT"
                       : signalNumber == SIGHUP ? "SIGHUP"
                                                : "signal " + std::to_string(signalNumber);
    // The kernel's own: the terminal's Ctrl+C or hang-up, for the most part.
    if (code > 0)
        return name + (signalNumber == SIGTERM ? " from the system" : " from the terminal");
    if (sender == ::getpid())
        return name + " from this process itself";
    std::string text = name + " from process " + std::to_string(sender);
    const std::string process = ProcessName(sender);
    if (!process.empty())
        text += " (" + process + ")";
    return text;
}

}  // namespace quillmere
