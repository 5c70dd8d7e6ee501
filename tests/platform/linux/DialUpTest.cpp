// CNetworkManagerDialUp against python-dbusmock's networkmanager template with a modem
// device, alone and under the real CAppEngine: which connections it lists, which one the
// engine hangs up, how the wait ends, and what it logs when NetworkManager cannot be asked.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include "engine/AppEngine.h"
#include "fakes/FakeDesktopActions.h"
#include "fakes/FakeHotKeys.h"
#include "fakes/FakeWakeTimers.h"
#include "fakes/Fakes.h"
#include "fakes/LogMessages.h"
#include "fakes/ScriptedEngine.h"
#include "harness/TestEnvironment.h"
#include "platform/linux/NetworkManagerDialUp.h"
#include "settings/AppSettings.h"

using namespace quillmere;
using namespace quillmere::test;
using Strings = std::vector<std::string>;
using Connection = IDialUpConnections::Connection;

namespace {

const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kActivePrefix = QStringLiteral("/org/freedesktop/NetworkManager/ActiveConnection/");

// Helpers added to the mock: a modem device (the template has none), and an active
// connection of a given type on it.
const char* kAddModem = R"(
import dbus
from dbusmock.templates import networkmanager as nm
path = '/org/freedesktop/NetworkManager/Devices/ttyUSB0'
self.AddObject(path, 'org.freedesktop.NetworkManager.Device.Modem',
               {'ModemCapabilities': dbus.UInt32(4), 'CurrentCapabilities': dbus.UInt32(4)}, [])
device = objects[path]
device.AddProperties(nm.DEVICE_IFACE, {
    'DeviceType': dbus.UInt32(8), 'State': dbus.UInt32(nm.DeviceState.ACTIVATED),
    'StateReason': (dbus.UInt32(nm.DeviceState.ACTIVATED), dbus.UInt32(0)), 'Interface': 'ttyUSB0',
    'IpInterface': 'ppp0', 'ActiveConnection': dbus.ObjectPath('/'),
    'AvailableConnections': dbus.Array([], signature='o'), 'Managed': True, 'Driver': 'option1'})
self.object_manager_emit_added(path)
manager = objects[nm.MANAGER_OBJ]
manager.Set(nm.MANAGER_IFACE, 'Devices', manager.Get(nm.MANAGER_IFACE, 'Devices') + [dbus.ObjectPath(path)])
manager.EmitSignal(nm.MANAGER_IFACE, 'DeviceAdded', 'o', [dbus.ObjectPath(path)])
)";
const char* kAddConnection = R"(
import dbus
from dbusmock.templates import networkmanager as nm
settings = objects[nm.SETTINGS_OBJ].SettingsAddConnection(
    {'connection': {'id': args[0], 'type': args[1], 'uuid': args[0] + '-uuid'}})
ret = self.AddActiveConnection(['/org/freedesktop/NetworkManager/Devices/ttyUSB0'], settings, '/', args[0],
                               dbus.UInt32(nm.NMActiveConnectionState.NM_ACTIVE_CONNECTION_STATE_ACTIVATED))
)";

// DeactivateConnection as NetworkManager does it: deactivating at once, deactivated a
// moment later; then the object goes, or (removeObject false) stays a while.
QString SlowDeactivation(bool removeObject) {
    // Functions made here see the module's names only: they import their own.
    return QStringLiteral(R"(
from gi.repository import GLib
def set_state(active, state):
    import dbus
    from dbusmock.templates import networkmanager as nm
    active.Set(nm.ACTIVE_CONNECTION_IFACE, 'State', dbus.UInt32(state))
    active.EmitSignal(nm.ACTIVE_CONNECTION_IFACE, 'StateChanged', 'uu', [dbus.UInt32(state), dbus.UInt32(2)])
def finish(manager=self, path=args[0], active=objects[args[0]], remove=%1, set_state=set_state):
    set_state(active, 4)
    if remove:
        manager.deactivate_connection(manager, path)
    return False
set_state(objects[args[0]], 3)
GLib.timeout_add(300, finish)
)")
        .arg(removeObject ? QStringLiteral("True") : QStringLiteral("False"));
}

enum class Bus { WithNetworkManager, WithoutNetworkManager, None };

// A private system bus, with NetworkManager on it or not, or no system bus at all.
struct NetworkWorld {
    explicit NetworkWorld(Bus bus = Bus::WithNetworkManager) {
        if (bus == Bus::None)
            return;
        env.StartSystemBus();
        if (bus == Bus::WithoutNetworkManager)
            return;
        mock.emplace(env.StartTemplate(TestEnvironment::Bus::System, QStringLiteral("networkmanager"), kService,
                                       QStringLiteral("/org/freedesktop"), kService));
        manager.emplace(env.SystemBusAddress(), kService, kManagerPath, kService);
        mock->AddMethod(QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("AddModem"), QString(), QString(),
                        QLatin1String(kAddModem));
        mock->AddMethod(QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("AddDialUpConnection"),
                        QStringLiteral("ss"), QStringLiteral("s"), QLatin1String(kAddConnection));
        mock->CallMock(QStringLiteral("AddModem"), {});
    }

    // The active connection's object path.
    std::string Add(const char* name, const char* type) const {
        const QVariantList reply =
            mock->CallMock(QStringLiteral("AddDialUpConnection"), {QLatin1String(name), QLatin1String(type)});
        return reply.isEmpty() ? std::string() : reply.first().toString().toStdString();
    }

    void SetDeactivation(const QString& code) const {
        manager->AddMethod(QString(), QStringLiteral("DeactivateConnection"), QStringLiteral("o"), QString(), code);
    }

    // NetworkManager's ActiveConnections property now.
    Strings ActiveConnections() const {
        QDBusConnection bus = QDBusConnection::connectToBus(env.SystemBusAddress(), QStringLiteral("nm-reader"));
        QDBusMessage call = QDBusMessage::createMethodCall(
            kService, kManagerPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        call << kService << QStringLiteral("ActiveConnections");
        const QDBusMessage reply = bus.call(call);
        Strings paths;
        if (reply.type() == QDBusMessage::ReplyMessage) {
            const QVariant value = reply.arguments().first().value<QDBusVariant>().variant();
            for (const QDBusObjectPath& path : qdbus_cast<QList<QDBusObjectPath>>(value))
                paths.push_back(path.path().toStdString());
        }
        bus = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(QStringLiteral("nm-reader"));
        return paths;
    }

    TestEnvironment env;
    std::optional<MockPeer> mock;     // the template's own methods (AddActiveConnection ...)
    std::optional<MockPeer> manager;  // the manager object: DeactivateConnection
};

std::string Deactivation(const std::string& path) { return "DeactivateConnection(" + path + ")"; }

TEST(DialUp, ListsTheDialingTypesInTheManagersOrder) {
    NetworkWorld world;
    world.Add("wired", "802-3-ethernet");
    const std::string gsm = world.Add("gsm", "gsm");
    world.Add("wifi", "802-11-wireless");
    const std::string cdma = world.Add("cdma", "cdma");
    const std::string pppoe = world.Add("pppoe", "pppoe");
    world.Add("vpn", "vpn");
    const std::string bluetooth = world.Add("bluetooth", "bluetooth");
    CNetworkManagerDialUp dialUp;

    std::vector<Connection> connections;
    ASSERT_EQ(dialUp.List(connections), 0u);
    ASSERT_EQ(connections.size(), 4u);
    for (const Connection connection : connections) {
        EXPECT_FALSE(dialUp.IsGone(connection));
        dialUp.HangUp(connection);
        EXPECT_TRUE(dialUp.IsGone(connection));
    }

    // Each handle stood for its own connection.
    EXPECT_EQ(world.manager->CallStrings("DeactivateConnection"),
              (Strings{Deactivation(gsm), Deactivation(cdma), Deactivation(pppoe), Deactivation(bluetooth)}));
    EXPECT_EQ(world.ActiveConnections(),
              (Strings{kActivePrefix.toStdString() + "wired", kActivePrefix.toStdString() + "wifi",
                       kActivePrefix.toStdString() + "vpn"}));
}

struct SlowCase {
    const char* name;
    bool removeObject;
};

void PrintTo(const SlowCase& c, std::ostream* os) { *os << c.name; }

class DialUpWait : public ::testing::TestWithParam<SlowCase> {};

TEST_P(DialUpWait, EndsWhenTheConnectionHasGone) {
    NetworkWorld world;
    world.Add("gsm", "gsm");
    world.SetDeactivation(SlowDeactivation(GetParam().removeObject));
    CNetworkManagerDialUp dialUp;
    std::vector<Connection> connections;
    ASSERT_EQ(dialUp.List(connections), 0u);
    ASSERT_EQ(connections.size(), 1u);

    dialUp.HangUp(connections.front());
    EXPECT_FALSE(dialUp.IsGone(connections.front()));  // still deactivating

    EXPECT_TRUE(dialUp.WaitUntilGone(connections.front(), 20000));
    EXPECT_TRUE(dialUp.IsGone(connections.front()));
}

INSTANTIATE_TEST_SUITE_P(Ends, DialUpWait,
                         ::testing::Values(SlowCase{"ObjectRemoved", true}, SlowCase{"StateDeactivated", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The real dial-up connections with the engine's wait cut short, so that a connection that
// stays need not take the engine's full time. Remembers the time the engine asked for.
class ShortWait : public IDialUpConnections {
public:
    explicit ShortWait(int waitMs) : waitMs_(waitMs) {}
    unsigned List(std::vector<Connection>& connections) override { return real.List(connections); }
    bool IsGone(Connection connection) override { return real.IsGone(connection); }
    bool HangUp(Connection connection) override { return real.HangUp(connection); }
    bool WaitUntilGone(Connection connection, int timeoutMilliseconds) override {
        askedMs.push_back(timeoutMilliseconds);
        return real.WaitUntilGone(connection, waitMs_);
    }

    CNetworkManagerDialUp real;
    std::vector<int> askedMs;

private:
    int waitMs_;
};

// The engine over the real dial-up connections; its log in the test's data home.
struct DialUpEngine {
    explicit DialUpEngine(Bus bus = Bus::WithNetworkManager) : world(bus) {
        paths.dataFolder = world.env.DataHome().toStdString();
        settings.SetStore(&store);
        settings.SetPaths(&paths);
    }
    Strings Log() const { return LogMessages(settings.GetLogFilePath(), dateTime.FormatDateTime(clock.Now())); }

    NetworkWorld world;
    FakeClock clock;
    FakeDateTimeText dateTime;
    FakePower power;
    FakeDesktop desktop;
    FakeErrors errors;
    FakeWakeTimers wakeTimers;
    FakeDesktopActions actions;
    FakeDesktopLaunchers launchers;
    MemorySettingsStore store;
    FakePaths paths;
    CAppSettings settings;
    ShortWait dialUp{1500};
    ScriptedEngine engine{EngineServices{clock, dateTime, power, desktop, errors, settings, wakeTimers, actions.windows,
                                         actions.screenSaver, actions.proxy, dialUp, launchers}};
};

const Strings kInitiatedCompleted = {"Action\tHang Up Modem\tInitiated", "Action\tHang Up Modem\tCompleted"};

TEST(DialUpEngine, HangsUpOnlyTheFirstDialUpConnection) {
    DialUpEngine world;
    const std::string wired = world.world.Add("wired", "802-3-ethernet");
    const std::string first = world.world.Add("first", "gsm");
    const std::string second = world.world.Add("second", "gsm");

    world.engine.RunAction(action::HangUpModem);

    EXPECT_EQ(world.engine.events, (Strings{"confirm Hang Up Modem", "wait cursor", "normal cursor"}));
    EXPECT_EQ(world.world.manager->CallStrings("DeactivateConnection"), Strings{Deactivation(first)});
    EXPECT_EQ(world.world.ActiveConnections(), (Strings{wired, second}));
    EXPECT_EQ(world.Log(), kInitiatedCompleted);
}

TEST(DialUpEngine, GivesUpOnAConnectionThatStays) {
    DialUpEngine world;
    const std::string stays = world.world.Add("stays", "gsm");
    world.world.SetDeactivation(QString());

    world.engine.RunAction(action::HangUpModem);

    EXPECT_EQ(world.dialUp.askedMs, std::vector<int>{CAppEngine::kHangUpWaitMilliseconds});
    EXPECT_EQ(world.world.ActiveConnections(), Strings{stays});
    EXPECT_EQ(world.Log(),
              (Strings{"Action\tHang Up Modem\tInitiated", "Hang Up Modem\tConnection still up after 30 seconds",
                       "Action\tHang Up Modem\tCompleted",
                       "Message Displayed\tHang Up Modem did not succeed: the connection is still up after 30 "
                       "seconds."}));
}

TEST(DialUpEngine, ARefusedHangUpIsNotWaitedFor) {
    DialUpEngine world;
    const std::string stays = world.world.Add("stays", "gsm");
    world.world.SetDeactivation(
        QStringLiteral("raise dbus.exceptions.DBusException('Not authorized', "
                       "name='org.freedesktop.NetworkManager.PermissionDenied')"));

    world.engine.RunAction(action::HangUpModem);

    EXPECT_TRUE(world.dialUp.askedMs.empty());
    EXPECT_EQ(world.world.ActiveConnections(), Strings{stays});
    EXPECT_EQ(world.Log(),
              (Strings{"Action\tHang Up Modem\tInitiated", "Hang Up Modem\tThe connection could not be hung up",
                       "Action\tHang Up Modem\tCompleted",
                       "Message Displayed\tHang Up Modem did not succeed: the connection could not be hung up."}));
}

TEST(DialUpEngine, NoDialUpConnectionLogsNothingMore) {
    DialUpEngine world;
    world.world.Add("wired", "802-3-ethernet");

    world.engine.RunAction(action::HangUpModem);

    EXPECT_TRUE(world.world.manager->CallStrings("DeactivateConnection").empty());
    EXPECT_EQ(world.Log(), kInitiatedCompleted);
}

class DialUpEngineUnreachable : public ::testing::TestWithParam<Bus> {};

TEST_P(DialUpEngineUnreachable, TheListFailsWithItsCodeAndTheActionCompletes) {
    DialUpEngine world(GetParam());

    world.engine.RunAction(action::HangUpModem);

    // Completed as the routine's steps go, and the user told that it did not succeed.
    EXPECT_EQ(world.Log(), (Strings{"Action\tHang Up Modem\tInitiated", "RasEnumConnections failed: Error = 1722\n",
                                    "Action\tHang Up Modem\tCompleted",
                                    "Message Displayed\tHang Up Modem did not succeed: the dial-up connections could "
                                    "not be listed (error 1722)."}));
}

INSTANTIATE_TEST_SUITE_P(Buses, DialUpEngineUnreachable, ::testing::Values(Bus::WithoutNetworkManager, Bus::None),
                         [](const auto& info) { return info.param == Bus::None ? "NoSystemBus" : "NoNetworkManager"; });

}  // namespace
