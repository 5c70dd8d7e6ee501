#include "platform/linux/LocalInstanceChannel.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSysInfo>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "settings/AppTitle.h"

namespace quillmere {

namespace {

// A request line is a handful of bytes; anything longer is not ours.
constexpr int kMaxRequestBytes = 256;
// Connecting to a local socket is immediate unless the running copy's backlog is full.
constexpr int kProbeTimeoutMs = 5000;
// The lock is held only while probing and listening, so a holder older than this is gone.
constexpr int kStaleLockMs = 10000;
constexpr int kLockWaitMs = 15000;
constexpr int kWriteTimeoutMs = 5000;
// A connection that says nothing is closed after a while so it cannot pile up.
constexpr int kSilentClientMs = 30000;

const QByteArray kReplyDone = QByteArrayLiteral("done\n");

bool IsSameUser(qintptr descriptor) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
        size != sizeof peer)
        return false;
    return peer.uid == ::geteuid();
}

bool IsRequestByte(char c) {
    return (c >= 0x20 && c <= 0x7e) || c == '\n';
}

}  // namespace

CLocalInstanceChannel::CLocalInstanceChannel(QObject* parent) : QObject(parent) {}

CLocalInstanceChannel::CLocalInstanceChannel(Role role, QObject* parent) : QObject(parent), role_(role) {}

CLocalInstanceChannel::~CLocalInstanceChannel() {
    // Closing the server removes its socket file; it is ours, because we listened only
    // after finding no copy under the lock.
    if (server_)
        server_->close();
}

QString CLocalInstanceChannel::RuntimeFolder() {
    const uid_t uid = ::geteuid();
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/')) {
        struct stat info {};
        if (::stat(runtime.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == uid)
            return QFile::decodeName(runtime);
        qWarning("Quillmere: XDG_RUNTIME_DIR %s is not a folder of this user; using the temporary folder",
                 runtime.constData());
    }

    // Without a runtime folder: our own folder in the temporary folder, which nobody else
    // may own or enter.
    const QByteArray folder = QFile::encodeName(QDir::tempPath()) + '/' + kAppTitle + '-' + QByteArray::number(uid);
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST) {
        qWarning("Quillmere: cannot create %s: %s", folder.constData(), strerror(errno));
        return {};
    }
    struct stat info {};
    if (::lstat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != uid) {
        qWarning("Quillmere: %s is not a folder of this user", folder.constData());
        return {};
    }
    if ((info.st_mode & 07777) != 0700 && ::chmod(folder.constData(), 0700) != 0) {
        qWarning("Quillmere: cannot restrict %s: %s", folder.constData(), strerror(errno));
        return {};
    }
    return QFile::decodeName(folder);
}

bool CLocalInstanceChannel::LockFolder(QLockFile& lock) {
    lock.setStaleLockTime(kStaleLockMs);
    if (lock.tryLock(kLockWaitMs))
        return true;
    if (lock.error() == QLockFile::LockFailedError) {
        // The holder of a lock whose process is gone will never release it.
        qint64 pid = 0;
        QString host;
        QString application;
        if (lock.getLockInfo(&pid, &host, &application) && pid > 0 &&
            (host.isEmpty() || host == QSysInfo::machineHostName()) && ::kill(static_cast<pid_t>(pid), 0) != 0 &&
            errno == ESRCH && lock.removeStaleLockFile() && lock.tryLock(kLockWaitMs))
            return true;
    }
    return false;
}

bool CLocalInstanceChannel::FindRunningCopy() {
    if (probed_)
        return foundRunningCopy_;
    probed_ = true;

    const QString folder = RuntimeFolder();
    if (folder.isEmpty()) {
        qWarning("Quillmere: no private folder for the running copy's socket; running on its own");
        return false;
    }
    socketPath_ = folder + QLatin1Char('/') + QLatin1String(kAppTitle) + QLatin1String(".socket");
    if (role_ == Role::LookOnly) {
        foundRunningCopy_ = QFile::exists(socketPath_) && ConnectToRunningCopy();
        return foundRunningCopy_;
    }

    // Probe and listen under the lock: two first starts at once must not both listen.
    QLockFile lock(folder + QLatin1Char('/') + QLatin1String(kAppTitle) + QLatin1String(".lock"));
    if (!LockFolder(lock))
        qWarning("Quillmere: cannot lock %s; looking for the running copy without it",
                 qPrintable(lock.fileName()));

    foundRunningCopy_ = ConnectToRunningCopy();
    if (!foundRunningCopy_)
        Listen();
    return foundRunningCopy_;
}

bool CLocalInstanceChannel::ConnectToRunningCopy() {
    client_ = new QLocalSocket(this);
    client_->connectToServer(socketPath_);
    if (client_->waitForConnected(kProbeTimeoutMs))
        return true;
    delete client_;
    client_ = nullptr;
    return false;
}

bool CLocalInstanceChannel::Listen() {
    // Nobody answered, so a socket file left here belongs to a copy that was killed. Listen
    // without access options: Qt would then bind elsewhere and rename over the path, which
    // takes the socket away from a copy that still runs.
    QLocalServer::removeServer(socketPath_);
    server_ = new QLocalServer(this);
    connect(server_, &QLocalServer::newConnection, this, &CLocalInstanceChannel::AcceptConnections);
    if (!server_->listen(socketPath_)) {
        qWarning("Quillmere: cannot listen on %s: %s", qPrintable(socketPath_), qPrintable(server_->errorString()));
        delete server_;
        server_ = nullptr;
        return false;
    }
    if (::chmod(QFile::encodeName(socketPath_).constData(), 0600) != 0)
        qWarning("Quillmere: cannot restrict %s: %s", qPrintable(socketPath_), strerror(errno));
    return true;
}

void CLocalInstanceChannel::ShowRunningCopy() {
    PostRequest(QByteArrayLiteral("show\n"));
}

void CLocalInstanceChannel::PostDailyActions() {
    PostRequest(QByteArrayLiteral("daily\n"));
}

void CLocalInstanceChannel::PostRequest(const QByteArray& line) {
    if (!client_)
        return;
    // The handler is not waited for, but the bytes must leave before this process ends.
    client_->write(line);
    client_->disconnectFromServer();
    if (client_->state() != QLocalSocket::UnconnectedState && !client_->waitForDisconnected(kWriteTimeoutMs))
        qWarning("Quillmere: the running copy did not take the request: %s", qPrintable(client_->errorString()));
    delete client_;
    client_ = nullptr;
}

bool CLocalInstanceChannel::SendRunAction(int code) {
    if (!client_)
        return false;
    client_->write("run " + QByteArray::number(static_cast<quint32>(code)) + '\n');
    while (client_->bytesToWrite() > 0) {
        if (!client_->waitForBytesWritten(kWriteTimeoutMs))
            break;
    }
    // The running copy answers once its handler has returned, which may include a long
    // countdown: wait, blocked, for as long as it stays connected.
    bool done = false;
    while (!client_->canReadLine() && client_->state() == QLocalSocket::ConnectedState) {
        if (!client_->waitForReadyRead(-1))
            break;
    }
    if (client_->canReadLine())
        done = client_->readLine(kMaxRequestBytes) == kReplyDone;
    else
        qWarning("Quillmere: the running copy did not answer: %s", qPrintable(client_->errorString()));
    client_->abort();
    delete client_;
    client_ = nullptr;
    return done;
}

void CLocalInstanceChannel::Serve(IInstanceRequests* target) {
    target_ = target;
    ScheduleDelivery();
}

void CLocalInstanceChannel::AcceptConnections() {
    while (server_ && server_->hasPendingConnections()) {
        QLocalSocket* socket = server_->nextPendingConnection();
        if (!IsSameUser(socket->socketDescriptor())) {
            Drop(socket);
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequest(socket); });
        auto* silence = new QTimer(socket);
        silence->setObjectName(QStringLiteral("silence"));
        silence->setSingleShot(true);
        connect(silence, &QTimer::timeout, this, [this, socket] { Drop(socket); });
        silence->start(kSilentClientMs);
        // Bytes may have arrived before the connection was taken.
        if (socket->bytesAvailable() > 0)
            ReadRequest(socket);
    }
}

void CLocalInstanceChannel::ReadRequest(QLocalSocket* socket) {
    auto* silence = socket->findChild<QTimer*>(QStringLiteral("silence"), Qt::FindDirectChildrenOnly);
    if (!silence) {
        // The one request of this connection is taken; anything after it is ignored.
        socket->readAll();
        return;
    }
    const QByteArray head = socket->peek(kMaxRequestBytes);
    const qsizetype end = head.indexOf('\n');
    const QByteArray text = end < 0 ? head : head.left(end + 1);
    if (!std::all_of(text.begin(), text.end(), IsRequestByte) || (end < 0 && head.size() >= kMaxRequestBytes)) {
        Drop(socket);
        return;
    }
    if (end < 0)
        return;  // the rest of the line is still on its way

    Request request;
    if (!ParseRequest(socket->read(end + 1), request)) {
        Drop(socket);
        return;
    }
    delete silence;
    if (request.kind == Request::Kind::Run)
        request.replyTo = socket;
    else
        socket->disconnectFromServer();
    pending_.push_back(request);
    ScheduleDelivery();
}

bool CLocalInstanceChannel::ParseRequest(const QByteArray& line, Request& request) {
    if (line == "show\n") {
        request.kind = Request::Kind::Show;
        return true;
    }
    if (line == "daily\n") {
        request.kind = Request::Kind::Daily;
        return true;
    }
    const QByteArray prefix = QByteArrayLiteral("run ");
    if (!line.startsWith(prefix))
        return false;
    const QByteArray digits = line.mid(prefix.size(), line.size() - prefix.size() - 1);
    if (digits.isEmpty() || digits.size() > 10 || !std::all_of(digits.begin(), digits.end(), [](char c) {
            return c >= '0' && c <= '9';
        }))
        return false;
    const qulonglong value = digits.toULongLong();
    if (value > 0xFFFFFFFFull)
        return false;
    request.kind = Request::Kind::Run;
    request.code = static_cast<unsigned>(value);
    return true;
}

void CLocalInstanceChannel::Drop(QLocalSocket* socket) {
    // Drop without a word: the peer learns nothing and nothing it sent takes effect.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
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
        case Request::Kind::Run:
            target_->OnRunActionRequest(request.code);
            if (request.replyTo && request.replyTo->state() == QLocalSocket::ConnectedState) {
                request.replyTo->write(kReplyDone);
                request.replyTo->disconnectFromServer();
            }
            break;
        }
    }
}

}  // namespace quillmere
