#include "platform/linux/LocalInstanceChannel.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string_view>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/linux/LocalConnection.h"
#include "platform/linux/RunningCopyFolder.h"
#include "settings/AppTitle.h"
#include "system/InstanceRequest.h"

namespace quillmere {

namespace {

// A request line is a handful of bytes; anything longer is not ours. An answer may carry
// the system's words on a refusal.
constexpr size_t kMaxRequestBytes = 256;
constexpr size_t kMaxAnswerBytes = 4096;
constexpr int kWriteTimeoutMs = 5000;
// A connection that says nothing is closed after a while so it cannot pile up.
constexpr int kSilentClientMs = 30000;
// Starts that may wait for the running copy to take their connection.
constexpr int kBacklog = 50;
constexpr int kRetryPauseMs = 100;

constexpr std::string_view kReplyWait = "wait\n";

// True when the process at the other end of a connected local socket is this user.
bool IsSameUser(int descriptor) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer)
        return false;
    return peer.uid == ::geteuid();
}

bool IsRequestByte(char c) { return (c >= 0x20 && c <= 0x7e) || c == '\n'; }

bool FillAddress(const QByteArray& path, sockaddr_un& address) {
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || static_cast<size_t>(path.size()) >= sizeof address.sun_path)
        return false;
    std::copy(path.begin(), path.end(), address.sun_path);  // the rest stays zero
    return true;
}

// Waits until the descriptor is ready for the events or the deadline has passed; false on
// time-out. An error counts as ready: the call that follows reports it.
bool WaitFor(int fd, short events, const QDeadlineTimer& deadline) {
    for (;;) {
        pollfd entry{fd, events, 0};
        const int result = ::poll(&entry, 1, static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0)));
        if (result > 0)
            return true;
        if (result < 0 && errno != EINTR)
            return true;
        if (deadline.hasExpired())
            return false;
    }
}

// Sends all of the text on a non-blocking socket, waiting at most timeoutMs whenever the
// peer takes nothing; 0 once it has all left, else the error.
int SendAll(int fd, std::string_view text, int timeoutMs) {
    while (!text.empty()) {
        const ssize_t sent = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            text.remove_prefix(static_cast<size_t>(sent));
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!WaitFor(fd, POLLOUT, QDeadlineTimer(timeoutMs)))
                return ETIMEDOUT;
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

// Adds what has arrived on a non-blocking socket; false once the stream has ended or failed.
bool ReceiveSome(int fd, std::string& received) {
    char buffer[kMaxRequestBytes];
    for (;;) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got > 0) {
            received.append(buffer, static_cast<size_t>(got));
            return true;
        }
        if (got == 0)
            return false;
        if (errno != EINTR)
            return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

// The machine's monotonic clock, which QDeadlineTimer's waits run on as well.
std::uint64_t MonotonicMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 + static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
}

}  // namespace

CLocalInstanceChannel::CLocalInstanceChannel(QObject* parent) : QObject(parent) {}

CLocalInstanceChannel::CLocalInstanceChannel(Role role, QObject* parent) : QObject(parent), role_(role) {}

CLocalInstanceChannel::~CLocalInstanceChannel() {
    StopListening();
    delete watchNotifier_;
    if (watchFd_ >= 0)
        ::close(watchFd_);
    // lock_ goes last: once it is free, the next start may take the folder.
}

RunningCopy CLocalInstanceChannel::FindRunningCopy() {
    if (probed_)
        return found_;
    probed_ = true;

    const bool lookOnly = role_ == Role::LookOnly;
    const QString folder = CRunningCopyFolder::Find(!lookOnly);
    if (folder.isEmpty()) {
        // Without a private folder another user could pose as the running copy: the quick
        // look leaves it to the full one, which refuses.
        found_ = lookOnly ? RunningCopy::Absent : RunningCopy::Unreachable;
        return found_;
    }
    socketPath_ = folder + QLatin1Char('/') + QLatin1String(kAppTitle) + QLatin1String(".socket");
    if (lookOnly) {
        // Only a copy that answers at once; a busy one is left to the look under the lock.
        const Probe probe = Connect(timing_.probe);
        found_ = probe == Probe::Connected ? RunningCopy::Found
                 : probe == Probe::Foreign ? RunningCopy::Unreachable
                                           : RunningCopy::Absent;
        return found_;
    }
    found_ = FindUnderLock(folder);
    return found_;
}

RunningCopy CLocalInstanceChannel::FindUnderLock(const QString& folder) {
    lock_ = std::make_unique<QLockFile>(folder + QLatin1Char('/') + QLatin1String(kAppTitle) + QLatin1String(".lock"));
    // The running copy holds the lock for its whole life. It is stale only when its holder
    // is gone (Qt asks whether the pid runs and takes the file's advisory lock before it
    // removes it), never by age: a stopped copy still owns it.
    lock_->setStaleLockTime(0);
    const QDeadlineTimer deadline(timing_.find);
    for (;;) {
        if (lock_->tryLock(0)) {
            // No copy owns the folder. Something may still listen on the socket (a copy
            // that does not take the lock), so only a socket nobody listens on is replaced.
            switch (Connect(timing_.probe)) {
            case Probe::Connected: lock_->unlock(); return RunningCopy::Found;
            case Probe::NoListener:
                if (!Listen())
                    qWarning("Quillmere: running without taking requests from later starts");
                return RunningCopy::Absent;
            case Probe::Busy:
                lock_->unlock();
                qWarning("Quillmere: a copy listens on %s but does not take requests", qPrintable(socketPath_));
                return RunningCopy::Unreachable;
            case Probe::Foreign: lock_->unlock(); return RunningCopy::Unreachable;
            }
        }
        // A live copy holds the lock: it listens, or is about to (it locks first).
        const Probe probe = Connect(std::min<int>(timing_.probe, std::max<qint64>(deadline.remainingTime(), 1)));
        if (probe == Probe::Connected)
            return RunningCopy::Found;
        if (probe == Probe::Foreign)
            return RunningCopy::Unreachable;
        if (deadline.hasExpired()) {
            qint64 pid = 0;
            QString host;
            QString application;
            if (lock_->error() == QLockFile::LockFailedError && lock_->getLockInfo(&pid, &host, &application))
                qWarning("Quillmere: the running copy (process %lld) does not answer; not starting another", pid);
            else
                qWarning("Quillmere: cannot lock %s: the running copy cannot be found", qPrintable(lock_->fileName()));
            return RunningCopy::Unreachable;
        }
        QThread::msleep(kRetryPauseMs);
    }
}

CLocalInstanceChannel::Probe CLocalInstanceChannel::Connect(int timeoutMs) {
    sockaddr_un address;
    if (!FillAddress(QFile::encodeName(socketPath_), address)) {
        qWarning("Quillmere: the socket path %s is too long", qPrintable(socketPath_));
        return Probe::NoListener;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Probe::Busy;
    // A blocking connect waits only while the listener's backlog is full; then it fails
    // with EAGAIN, which tells a stalled copy from a socket that nobody listens on.
    const timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    int result;
    do
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        ::close(fd);
        return error == ENOENT || error == ECONNREFUSED ? Probe::NoListener : Probe::Busy;
    }
    CUniqueFd connection(fd);
    if (!IsSameUser(fd)) {
        qWarning("Quillmere: %s is served by another user; not using it", qPrintable(socketPath_));
        return Probe::Foreign;
    }
    // From here on every wait has its own limit.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0)
        return Probe::Busy;
    client_ = std::move(connection);
    return Probe::Connected;
}

bool CLocalInstanceChannel::Listen() {
    const QByteArray path = QFile::encodeName(socketPath_);
    sockaddr_un address;
    if (!FillAddress(path, address))
        return false;
    // We hold the lock and nothing listens here: what is left is a killed copy's.
    ::unlink(path.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    struct stat info {};
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.constData(), 0600) != 0 || ::listen(fd, kBacklog) != 0 || ::lstat(path.constData(), &info) != 0) {
        qWarning("Quillmere: cannot listen on %s: %s", path.constData(), strerror(errno));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    listenFd_ = fd;
    socketDevice_ = info.st_dev;
    socketInode_ = info.st_ino;
    acceptNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(acceptNotifier_, &QSocketNotifier::activated, this, &CLocalInstanceChannel::AcceptConnections);
    if (!socketCheck_ && watchFd_ < 0 && !WatchSocketFolder()) {
        socketCheck_ = new QTimer(this);
        connect(socketCheck_, &QTimer::timeout, this, &CLocalInstanceChannel::CheckSocket);
        socketCheck_->start(timing_.socketCheck);
    }
    return true;
}

bool CLocalInstanceChannel::WatchSocketFolder() {
    // The folder's removals, renames and creations wake the running copy; a timer that
    // looked every few seconds would wake it for nothing all day.
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return false;
    const QByteArray folder = QFile::encodeName(QFileInfo(socketPath_).absolutePath());
    if (::inotify_add_watch(fd, folder.constData(), IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE) < 0) {
        ::close(fd);
        return false;
    }
    watchFd_ = fd;
    watchNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(watchNotifier_, &QSocketNotifier::activated, this, [this] {
        const QByteArray name = QFile::encodeName(QFileInfo(socketPath_).fileName());
        bool ours = false;
        alignas(inotify_event) char events[4096];
        for (;;) {
            const ssize_t got = ::read(watchFd_, events, sizeof events);
            if (got <= 0)
                break;
            for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                if (event->len > 0 && name == event->name)
                    ours = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        if (ours)
            CheckSocket();
    });
    return true;
}

void CLocalInstanceChannel::StopListening() {
    if (listenFd_ < 0)
        return;
    delete acceptNotifier_;
    acceptNotifier_ = nullptr;
    // Remove the socket file only while it is still the one we made.
    const QByteArray path = QFile::encodeName(socketPath_);
    struct stat info {};
    if (::lstat(path.constData(), &info) == 0 && info.st_dev == socketDevice_ && info.st_ino == socketInode_)
        ::unlink(path.constData());
    ::close(listenFd_);
    listenFd_ = -1;
}

void CLocalInstanceChannel::CheckSocket() {
    if (listenFd_ < 0)
        return;
    struct stat info {};
    if (::lstat(QFile::encodeName(socketPath_).constData(), &info) == 0 && S_ISSOCK(info.st_mode) &&
        info.st_dev == socketDevice_ && info.st_ino == socketInode_)
        return;
    // Removed, or replaced by something that did not take the lock: later starts would not
    // find us and would start a second copy. We hold the lock, so the path is ours.
    qWarning("Quillmere: the socket %s was taken away; listening on it again", qPrintable(socketPath_));
    AcceptConnections();
    StopListening();
    if (!Listen())
        qWarning("Quillmere: running without taking requests from later starts");
}

void CLocalInstanceChannel::ShowRunningCopy() { PostRequest("show\n"); }

void CLocalInstanceChannel::PostDailyActions() { PostRequest("daily\n"); }

void CLocalInstanceChannel::PostRequest(const char* line) {
    if (!client_.IsOpen())
        return;
    // The handler is not waited for, but the bytes must leave before this process ends.
    const int error = SendAll(client_.Get(), line, kWriteTimeoutMs);
    if (error != 0)
        qWarning("Quillmere: the running copy did not take the request: %s", strerror(error));
    client_.Reset();
}

std::optional<ActionResult> CLocalInstanceChannel::SendRunAction(int code) {
    if (!client_.IsOpen())
        return std::nullopt;
    // A request that could not leave shows below: the copy is gone, or says nothing. It
    // says when this start will give up, so that a copy that reads it later leaves it be.
    SendAll(client_.Get(), FormatRunRequest(static_cast<quint32>(code), MonotonicMs() + timing_.answerSilence),
            kWriteTimeoutMs);
    // The handler may run a long countdown; the copy says "wait" meanwhile. Silence for
    // longer than that means it stopped (or hangs), and waiting on would be for ever.
    enum class Outcome { Done, Gone, Silent, Garbled, Dropped };
    std::optional<Outcome> outcome;
    ActionResult result;
    std::string received;
    bool open = true;
    QDeadlineTimer silence(timing_.answerSilence);
    for (;;) {
        for (size_t end; !outcome && (end = received.find('\n')) != std::string::npos;) {
            const std::optional<RunAnswer> answer = ParseRunAnswer(received.substr(0, end + 1));
            if (!answer) {
                outcome = Outcome::Garbled;
            } else if (answer->kind == RunAnswer::Kind::Wait) {
                silence.setRemainingTime(timing_.answerSilence);
            } else if (answer->kind == RunAnswer::Kind::Dropped) {
                outcome = Outcome::Dropped;
            } else {
                outcome = Outcome::Done;
                result = answer->result;
            }
            received.erase(0, end + 1);
        }
        // A line still this long without its end is no answer of ours.
        if (!outcome && received.size() >= kMaxAnswerBytes)
            outcome = Outcome::Garbled;
        if (!outcome && !open)
            outcome = Outcome::Gone;
        if (!outcome && silence.hasExpired())
            outcome = Outcome::Silent;
        if (outcome)
            break;
        if (WaitFor(client_.Get(), POLLIN, silence))
            open = ReceiveSome(client_.Get(), received);
    }
    switch (*outcome) {
    case Outcome::Done: break;
    case Outcome::Gone: qWarning("Quillmere: the running copy ended before it had carried out the request"); break;
    case Outcome::Silent:
        qWarning("Quillmere: the running copy stopped answering; the request may not have been carried out");
        break;
    case Outcome::Garbled: qWarning("Quillmere: the running copy gave an answer that is not ours"); break;
    case Outcome::Dropped:
        qWarning(
            "Quillmere: the running copy read the request too late, after this start would have given up, "
            "and did not carry it out");
        break;
    }
    client_.Reset();
    if (outcome != Outcome::Done)
        return std::nullopt;
    return result;
}

void CLocalInstanceChannel::Serve(IInstanceRequests* target) {
    target_ = target;
    ScheduleDelivery();
}

void CLocalInstanceChannel::AcceptConnections() {
    while (listenFd_ >= 0) {
        CUniqueFd fd(::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!fd.IsOpen()) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;  // none left (or no descriptor to spare: the notifier comes back)
        }
        // Another user's connection is closed without a word: nothing it sends takes effect.
        if (!IsSameUser(fd.Get()))
            continue;
        // What has already arrived wakes the connection's own notifier.
        auto* connection = new CLocalConnection(std::move(fd), this);
        connect(connection, &CLocalConnection::Closed, connection, &QObject::deleteLater);
        connect(connection, &CLocalConnection::ReadyRead, this, [this, connection] { ReadRequest(connection); });
        auto* silence = new QTimer(connection);
        silence->setObjectName(QStringLiteral("silence"));
        silence->setSingleShot(true);
        connect(silence, &QTimer::timeout, this, [this, connection] { Drop(connection); });
        silence->start(kSilentClientMs);
    }
}

void CLocalInstanceChannel::ReadRequest(CLocalConnection* connection) {
    std::string& received = connection->Received();
    auto* silence = connection->findChild<QTimer*>(QStringLiteral("silence"), Qt::FindDirectChildrenOnly);
    if (!silence) {
        // The one request of this connection is taken; anything after it is ignored.
        received.clear();
        return;
    }
    const std::string_view head(received.data(), std::min(received.size(), kMaxRequestBytes));
    const size_t end = head.find('\n');
    const std::string_view text = end == std::string_view::npos ? head : head.substr(0, end + 1);
    if (!std::all_of(text.begin(), text.end(), IsRequestByte) ||
        (end == std::string_view::npos && head.size() >= kMaxRequestBytes)) {
        Drop(connection);
        return;
    }
    if (end == std::string_view::npos)
        return;  // the rest of the line is still on its way

    Request request;
    if (!ParseRequest(std::string(text), request)) {
        Drop(connection);
        return;
    }
    received.clear();
    delete silence;
    if (request.kind == Request::Kind::Dropped) {
        qWarning("Quillmere: a request to run %u came after its start had given up waiting; not carried out",
                 request.code);
        connection->Write(kDroppedAnswer);
        connection->CloseAfterWriting();
    } else if (request.kind == Request::Kind::Run) {
        request.replyTo = connection;
        // At once: the start learns that its request was taken before it could give up.
        connection->Write(kReplyWait);
        // Tells the waiting start that this copy still works on it, from now until "done";
        // a start that reads nothing meanwhile gets no pile of them.
        auto* keepAlive = new QTimer(connection);
        keepAlive->setObjectName(QStringLiteral("keep-alive"));
        connect(keepAlive, &QTimer::timeout, connection, [connection] {
            if (!connection->IsWriting())
                connection->Write(kReplyWait);
        });
        keepAlive->start(timing_.keepAlive);
    } else {
        connection->CloseAfterWriting();
    }
    pending_.push_back(request);
    ScheduleDelivery();
}

bool CLocalInstanceChannel::ParseRequest(const std::string& line, Request& request) {
    const std::optional<InstanceRequest> parsed = ParseInstanceRequest(line);
    if (!parsed)
        return false;
    switch (parsed->kind) {
    case InstanceRequest::Kind::Show: request.kind = Request::Kind::Show; break;
    case InstanceRequest::Kind::Daily: request.kind = Request::Kind::Daily; break;
    case InstanceRequest::Kind::Run:
        // Read now: its moment is measured against this one.
        request.kind = ComesTooLate(*parsed, MonotonicMs()) ? Request::Kind::Dropped : Request::Kind::Run;
        break;
    }
    request.code = parsed->code;
    return true;
}

void CLocalInstanceChannel::Drop(CLocalConnection* connection) {
    // Drop without a word: the peer learns nothing and nothing it sent takes effect.
    connection->disconnect(this);
    connection->Abort();
    connection->deleteLater();
}

void CLocalInstanceChannel::ScheduleDelivery() {
    if (!target_ || pending_.empty() || deliveryScheduled_)
        return;
    deliveryScheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            deliveryScheduled_ = false;
            DeliverPending();
        },
        Qt::QueuedConnection);
}

void CLocalInstanceChannel::DeliverPending() {
    // A handler may run a nested event loop, which delivers the requests that arrive
    // meanwhile; each request leaves the queue before its handler runs, so none runs twice.
    while (target_ && !pending_.empty()) {
        const Request request = pending_.front();
        pending_.pop_front();
        switch (request.kind) {
        case Request::Kind::Show: target_->OnShowRequest(); break;
        case Request::Kind::Daily: target_->OnDailyActionsRequest(); break;
        case Request::Kind::Dropped: target_->OnRunActionDropped(request.code); break;
        case Request::Kind::Run: {
            const ActionResult result = target_->OnRunActionRequest(request.code);
            if (request.replyTo && request.replyTo->IsOpen()) {
                delete request.replyTo->findChild<QTimer*>(QStringLiteral("keep-alive"), Qt::FindDirectChildrenOnly);
                request.replyTo->Write(FormatRunAnswer(result));
                request.replyTo->CloseAfterWriting();
            }
            break;
        }
        }
    }
}

}  // namespace quillmere
