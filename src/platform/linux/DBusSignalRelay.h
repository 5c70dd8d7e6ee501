#pragma once

#include <functional>
#include <utility>

#include <QDBusMessage>
#include <QObject>

namespace quillmere {

// Hands the D-Bus signals it is connected to (QDBusConnection::connect wants a slot) to a
// function.
class CDBusSignalRelay : public QObject {
    Q_OBJECT
public:
    explicit CDBusSignalRelay(std::function<void(const QDBusMessage&)> onSignal) : onSignal_(std::move(onSignal)) {}

public Q_SLOTS:
    void Receive(const QDBusMessage& message) { onSignal_(message); }

private:
    std::function<void(const QDBusMessage&)> onSignal_;
};

}  // namespace quillmere
