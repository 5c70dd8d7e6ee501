#include "harness/MockPeer.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <utility>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusSignature>
#include <QDBusVariant>

namespace quillmere::test {
namespace {

constexpr const char* kMockInterface = "org.freedesktop.DBus.Mock";
constexpr int kMockCallTimeoutMs = 10000;

// One blocking call on a connection of its own, closed again at once: the shared
// QDBusConnection::systemBus()/sessionBus() would keep the first bus of the process.
QDBusMessage CallOnBus(const QString& address, const QString& service, const QString& path, const QString& interface,
                       const QString& method, const QVariantList& args) {
    static std::atomic<int> serial{0};
    const QString name = QStringLiteral("quillmere-testenv-%1").arg(++serial);
    QDBusMessage reply;
    {
        QDBusConnection connection = QDBusConnection::connectToBus(address, name);
        if (!connection.isConnected()) {
            const QString why = connection.lastError().message();
            QDBusConnection::disconnectFromBus(name);
            throw std::runtime_error(("cannot connect to the test bus " + address + ": " + why).toStdString());
        }
        QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
        call.setArguments(args);
        reply = connection.call(call, QDBus::Block, kMockCallTimeoutMs);
    }
    QDBusConnection::disconnectFromBus(name);
    if (reply.type() == QDBusMessage::ErrorMessage)
        throw std::runtime_error(
            (service + " " + method + " failed: " + reply.errorName() + ": " + reply.errorMessage()).toStdString());
    return reply;
}

std::string ArgText(const QVariant& value) {
    if (value.userType() == qMetaTypeId<QDBusArgument>())
        return "<" + value.value<QDBusArgument>().currentSignature().toStdString() + ">";
    if (value.userType() == qMetaTypeId<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path().toStdString();
    if (value.userType() == qMetaTypeId<QDBusSignature>())
        return value.value<QDBusSignature>().signature().toStdString();
    if (value.userType() == QMetaType::Bool)
        return value.toBool() ? "true" : "false";
    return value.toString().toStdString();
}

}  // namespace

std::string MockCall::ToString() const {
    std::string text = method + "(";
    for (std::size_t i = 0; i < args.size(); ++i)
        text += (i ? ", " : "") + args[i];
    return text + ")";
}

MockPeer::MockPeer(QString busAddress, QString busName, QString objectPath, QString interface)
    : busAddress_(std::move(busAddress)),
      busName_(std::move(busName)),
      objectPath_(std::move(objectPath)),
      interface_(std::move(interface)) {}

void MockPeer::AddMethod(const QString& interface, const QString& name, const QString& inSignature,
                         const QString& outSignature, const QString& code) const {
    CallOnBus(busAddress_, busName_, objectPath_, kMockInterface, QStringLiteral("AddMethod"),
              {interface, name, inSignature, outSignature, code});
}

QVariantList MockPeer::CallMock(const QString& method, const QVariantList& args) const {
    return CallOnBus(busAddress_, busName_, objectPath_, kMockInterface, method, args).arguments();
}

std::vector<MockCall> MockPeer::Calls() const {
    const QDBusMessage reply =
        CallOnBus(busAddress_, busName_, objectPath_, kMockInterface, QStringLiteral("GetCalls"), {});
    std::vector<MockCall> calls;
    if (reply.arguments().isEmpty())
        return calls;
    // a(tsav): time stamp, method name, arguments.
    const QDBusArgument list = reply.arguments().at(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        MockCall call;
        qulonglong stamp = 0;
        QString method;
        list.beginStructure();
        list >> stamp >> method;
        call.method = method.toStdString();
        list.beginArray();
        while (!list.atEnd()) {
            QDBusVariant arg;
            list >> arg;
            call.args.push_back(ArgText(arg.variant()));
        }
        list.endArray();
        list.endStructure();
        calls.push_back(std::move(call));
    }
    list.endArray();
    return calls;
}

std::vector<std::string> MockPeer::CallStrings() const {
    std::vector<std::string> out;
    for (const MockCall& call : Calls())
        out.push_back(call.ToString());
    return out;
}

std::vector<std::string> MockPeer::CallStrings(const std::string& method) const {
    std::vector<std::string> out;
    for (const MockCall& call : Calls())
        if (call.method == method)
            out.push_back(call.ToString());
    return out;
}

std::vector<MockCall> MockPeer::WaitForCalls(std::size_t count, int timeoutMs) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        std::vector<MockCall> calls = Calls();
        if (calls.size() >= count || std::chrono::steady_clock::now() >= deadline)
            return calls;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void MockPeer::ClearCalls() const {
    CallOnBus(busAddress_, busName_, objectPath_, kMockInterface, QStringLiteral("ClearCalls"), {});
}

}  // namespace quillmere::test
