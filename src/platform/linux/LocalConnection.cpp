#include "platform/linux/LocalConnection.h"

#include <QSocketNotifier>

#include <cerrno>
#include <sys/socket.h>

namespace quillmere {

CLocalConnection::CLocalConnection(CUniqueFd fd, QObject* parent) : QObject(parent), fd_(std::move(fd)) {
    readNotifier_ = new QSocketNotifier(fd_.Get(), QSocketNotifier::Read, this);
    connect(readNotifier_, &QSocketNotifier::activated, this, &CLocalConnection::ReadSome);
    writeNotifier_ = new QSocketNotifier(fd_.Get(), QSocketNotifier::Write, this);
    writeNotifier_->setEnabled(false);
    connect(writeNotifier_, &QSocketNotifier::activated, this, &CLocalConnection::SendSome);
}

CLocalConnection::~CLocalConnection() { Abort(); }

void CLocalConnection::Write(std::string_view text) {
    if (!IsOpen() || closing_)
        return;
    unsent_.append(text);
    SendSome();
}

void CLocalConnection::CloseAfterWriting() {
    if (!IsOpen())
        return;
    closing_ = true;
    SendSome();
}

void CLocalConnection::Abort() {
    // The notifiers go before the descriptor, which the event loop must not watch closed.
    delete readNotifier_;
    readNotifier_ = nullptr;
    delete writeNotifier_;
    writeNotifier_ = nullptr;
    fd_.Reset();
    unsent_.clear();
}

void CLocalConnection::Close() {
    Abort();
    emit Closed();
}

void CLocalConnection::ReadSome() {
    // One read a wake-up: a peer that floods the socket cannot keep the event loop here.
    char buffer[4096];
    ssize_t got;
    do
        got = ::recv(fd_.Get(), buffer, sizeof buffer, 0);
    while (got < 0 && errno == EINTR);
    if (got > 0) {
        received_.append(buffer, static_cast<size_t>(got));
        emit ReadyRead();
    } else if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
        Close();
    }
}

void CLocalConnection::SendSome() {
    while (!unsent_.empty()) {
        const ssize_t sent = ::send(fd_.Get(), unsent_.data(), unsent_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            unsent_.erase(0, static_cast<size_t>(sent));
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            writeNotifier_->setEnabled(true);
            return;
        } else if (errno != EINTR) {
            Close();
            return;
        }
    }
    writeNotifier_->setEnabled(false);
    if (closing_)
        Close();
}

}  // namespace quillmere
