/*
 * Plays the desktop's shortcut service for a test by giving a mock object short Python bodies to
 * run on each call. Taking and FailingWith both replace the body of setShortcut, so the later of
 * the two decides the answer. What the program under test sent is read back through Calls, which
 * WaitForCall polls. Press needs the component's object on the bus, so a doRegister call for it
 * must have come first.
 */
#include "harness/KGlobalAccelPeer.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>

namespace quillmere::test {
namespace {

const QString kService = QStringLiteral("org.kde.kglobalaccel");
const QString kPath = QStringLiteral("/kglobalaccel");
const QString kComponentInterface = QStringLiteral("org.kde.kglobalaccel.Component");

// The first argument is a list of strings that starts with the component, so "quillmere" gives
// /component/quillmere. Several actions register under one component, and the check keeps the
// object from being added twice.
const char* kDoRegister = R"(
path = '/component/' + args[0][0]
if path not in objects:
    self.AddObject(path, 'org.kde.kglobalaccel.Component', {}, [])
)";

// A list of strings arrives already converted, while a list of integers is still a raw
// QDBusArgument and is read here: keys 65 and 66 become "65|66". Any other container would be read
// as integers too, so the mocked methods must not take one.
std::string ArgText(const QVariant& value) {
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char('|')).toStdString();
    if (value.userType() != qMetaTypeId<QDBusArgument>())
        return value.toString().toStdString();
    QStringList keys;
    for (const int key : qdbus_cast<QList<int>>(value.value<QDBusArgument>()))
        keys << QString::number(key);
    return keys.join(QLatin1Char('|')).toStdString();
}

}  // namespace

KGlobalAccelPeer::KGlobalAccelPeer(TestEnvironment& env)
    : address_(env.SessionBusAddress()),
      mock_(env.StartSessionObject(kService, kPath, QStringLiteral("org.kde.KGlobalAccel"))) {
    mock_.AddMethod(QString(), QStringLiteral("doRegister"), QStringLiteral("as"), QString(), kDoRegister);
    mock_.AddMethod(QString(), QStringLiteral("unRegister"), QStringLiteral("as"), QString(), QString());
    // With no keys taken, each key asked for is granted until a test says otherwise.
    Taking({});
}

void KGlobalAccelPeer::Taking(const std::vector<int>& keys) const {
    // With 65 and 66 taken, a request for [65, 67] is answered with [0, 67].
    QStringList taken;
    for (const int key : keys)
        taken << QString::number(key);
    // Flag 8 sets the default keys, which hold nothing.
    mock_.AddMethod(QString(), QStringLiteral("setShortcut"), QStringLiteral("asaiu"), QStringLiteral("ai"),
                    QStringLiteral("ret = args[1] if args[2] & 8 else [0 if k in [%1] else k for k in args[1]]")
                        .arg(taken.join(QLatin1Char(','))));
}

void KGlobalAccelPeer::FailingWith(const QString& errorName) const {
    // The name is pasted into a quoted Python string, so it must not contain a quote itself. The
    // error stays in force until Taking is called again.
    mock_.AddMethod(
        QString(), QStringLiteral("setShortcut"), QStringLiteral("asaiu"), QStringLiteral("ai"),
        QStringLiteral("import dbus\nraise dbus.exceptions.DBusException('refused', name='%1')").arg(errorName));
}

std::vector<std::string> KGlobalAccelPeer::Calls() const {
    // GetCalls read here: MockPeer's calls show the lists only by their signature.
    const QString name = QStringLiteral("quillmere-kglobalaccel-calls");
    std::vector<std::string> calls;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(address_, name);
        const QDBusMessage reply = bus.call(QDBusMessage::createMethodCall(
            kService, kPath, QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("GetCalls")));
        // The reply is an array of structures: time stamp, method name and a list of variants.
        // Each begin call needs its matching end call, in this nesting, for the reader to move on
        // to the next entry.
        const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            qulonglong stamp = 0;
            QString method;
            list.beginStructure();
            list >> stamp >> method;
            std::string text = method.toStdString() + "(";
            list.beginArray();
            for (bool first = true; !list.atEnd(); first = false) {
                QDBusVariant arg;
                list >> arg;
                text += (first ? "" : ", ") + ArgText(arg.variant());
            }
            list.endArray();
            list.endStructure();
            calls.push_back(text + ")");
        }
        list.endArray();
    }
    QDBusConnection::disconnectFromBus(name);
    return calls;
}

bool KGlobalAccelPeer::WaitForCall(const std::string& method, int timeoutMs) const {
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        for (const std::string& call : Calls()) {
            // Comparing up to the opening parenthesis keeps a longer method name with the same
            // beginning from matching.
            if (call.compare(0, method.size() + 1, method + "(") == 0)
                return true;
        }
        // Checked after the calls were read, so even a timeout of 0 looks once.
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
}

void KGlobalAccelPeer::Press(const QString& component, const QString& action) const {
    // The signal always leaves from this path, whatever component is passed; that one only fills
    // the first argument. The zero is a qlonglong to fit the "x" in the signature.
    const MockPeer object(address_, kService, QStringLiteral("/component/quillmere"), kComponentInterface);
    object.CallMock(
        QStringLiteral("EmitSignal"),
        {kComponentInterface, QStringLiteral("globalShortcutPressed"), QStringLiteral("ssx"),
         QVariantList{QVariant::fromValue(QDBusVariant(component)), QVariant::fromValue(QDBusVariant(action)),
                      QVariant::fromValue(QDBusVariant(qlonglong(0)))}});
}

}  // namespace quillmere::test
