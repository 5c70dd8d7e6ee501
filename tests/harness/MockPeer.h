#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <QString>
#include <QVariantList>

namespace quillmere::test {

// One method call a python-dbusmock object received.
struct MockCall {
    std::string method;
    // Each argument as text: strings as they are, booleans "true"/"false", numbers in
    // decimal, object paths as the path; a container shows as "<signature>".
    std::vector<std::string> args;

    // "Method(arg, arg)", e.g. "Logout(false, true)" or "PowerOff(true)".
    std::string ToString() const;
};

// A handle on a running python-dbusmock object (started by TestEnvironment, which also
// stops it). Copyable; every operation opens its own short connection to the bus, so a
// handle stays usable across buses being restarted. Failures throw std::runtime_error
// with the D-Bus error.
class MockPeer {
public:
    MockPeer(QString busAddress, QString busName, QString objectPath, QString interface);

    const QString& BusAddress() const { return busAddress_; }
    const QString& BusName() const { return busName_; }
    const QString& ObjectPath() const { return objectPath_; }
    const QString& Interface() const { return interface_; }

    // org.freedesktop.DBus.Mock.AddMethod: adds or replaces a method. interface empty means
    // the object's main interface. code is Python run on each call: "args" holds the
    // arguments, assign "ret" to answer; raise dbus.exceptions.DBusException(...,
    // name='org.freedesktop.DBus.Error.AccessDenied') to answer with an error.
    void AddMethod(const QString& interface, const QString& name, const QString& inSignature,
                   const QString& outSignature, const QString& code) const;

    // Calls a method of org.freedesktop.DBus.Mock on the object: UpdateProperties, or one a
    // template adds (upower's AddAC, SetDeviceProperties). The reply's arguments.
    QVariantList CallMock(const QString& method, const QVariantList& args) const;

    // Every call of a mocked method since the start or the last ClearCalls, oldest first.
    std::vector<MockCall> Calls() const;
    // The same, each as MockCall::ToString().
    std::vector<std::string> CallStrings() const;
    // Only the calls of one method, as MockCall::ToString().
    std::vector<std::string> CallStrings(const std::string& method) const;
    // Polls until at least count calls are logged (for requests sent without waiting for a
    // reply); returns the calls, which may be fewer after timeoutMs.
    std::vector<MockCall> WaitForCalls(std::size_t count, int timeoutMs = 5000) const;
    void ClearCalls() const;

private:
    QString busAddress_;
    QString busName_;
    QString objectPath_;
    QString interface_;
};

}  // namespace quillmere::test
