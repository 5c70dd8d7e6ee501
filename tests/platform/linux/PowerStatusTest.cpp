// CLinuxPowerStatus against python-dbusmock's upower template on a private system bus,
// and against power supply folders of our own.

#include <gtest/gtest.h>

#include <signal.h>

#include <optional>
#include <string>
#include <vector>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "harness/TestEnvironment.h"
#include "platform/linux/LinuxPowerStatus.h"

using namespace quillmere;
using quillmere::test::MockPeer;
using quillmere::test::TestEnvironment;

namespace {

// Serves both as the bus name and as the name of the main interface.
constexpr const char* kUPower = "org.freedesktop.UPower";
constexpr const char* kDevice = "org.freedesktop.UPower.Device";

// The parameters are JSON text with the template's starting properties, such as OnBattery; an
// empty string leaves the template's defaults.
MockPeer StartUPower(TestEnvironment& env, const QString& parameters) {
    return env.StartTemplate(TestEnvironment::Bus::System, QStringLiteral("upower"), QLatin1String(kUPower),
                             QStringLiteral("/org/freedesktop/UPower"), QLatin1String(kUPower), parameters);
}

// Changes the property in the running mock, so a test can alter the line between two reads of the
// same status object.
void SetOnBattery(const MockPeer& upower, bool onBattery) {
    upower.CallMock(QStringLiteral("UpdateProperties"),
                    {QLatin1String(kUPower), QVariantMap{{QStringLiteral("OnBattery"), onBattery}}});
}

// The path is wrapped because a plain QString would go out as a D-Bus string, while the mock's
// method takes an object path.
void SetDevice(const MockPeer& upower, const QString& path, const QVariantMap& properties) {
    upower.CallMock(QStringLiteral("SetDeviceProperties"), {QVariant::fromValue(QDBusObjectPath(path)), properties});
}

// A power supply folder as the kernel's class folder has it: each supply a link to its
// device's folder of one-line attributes.
class PowerSupplies {
public:
    // The folder does not exist until the first Add, so an object without supplies also stands for
    // a machine without the class folder.
    QString Folder() const { return dir_.filePath(QStringLiteral("class")); }

    // Writes the attributes under devices/ and links to them from class/. The function must stay
    // void, as ASSERT_TRUE returns from it; a failure ends only this call, not the test that made
    // it. Each name can be added once, because the link is not replaced.
    void Add(const QString& name, const std::vector<std::pair<const char*, const char*>>& attributes) {
        const QString device = dir_.filePath(QStringLiteral("devices/") + name);
        QDir().mkpath(device);
        QDir().mkpath(Folder());
        for (const auto& [attribute, value] : attributes) {
            QFile file(device + QLatin1Char('/') + QLatin1String(attribute));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The line end is part of what a reader gets, so "Mains" has to be recognised with it
            // attached.
            file.write(QByteArray(value) + "\n");
        }
        ASSERT_TRUE(QFile::link(device, Folder() + QLatin1Char('/') + name));
    }

private:
    // Deletes the whole tree when it goes, so a PowerSupplies must outlive the reads made from its
    // folder.
    QTemporaryDir dir_;
};

// A record no read has touched.
PowerStatusRecord Untouched() {
    PowerStatusRecord record;
    // No read in these tests gives 77, as the line is 0 or 1, so finding it afterwards shows that
    // the record was not written.
    record.acLineStatus = 77;
    return record;
}

// The line follows OnBattery from one read to the next, and a line power device that is
// off line; the supplies folder is not asked while UPower answers.
TEST(LinuxPowerStatus, FollowsUPower) {
    TestEnvironment env;
    env.StartSystemBus();
    const MockPeer upower = StartUPower(env, QStringLiteral(R"({"OnBattery": false})"));
    PowerSupplies supplies;
    // The folder contradicts UPower on purpose: its supply is off line, so a line status of 1
    // below can only have come from UPower.
    supplies.Add(QStringLiteral("AC"), {{"type", "Mains"}, {"online", "0"}});
    CLinuxPowerStatus status(supplies.Folder());

    PowerStatusRecord record;
    ASSERT_TRUE(status.Read(record));
    EXPECT_EQ(record.acLineStatus, 1);
    EXPECT_EQ(record.batteryFlag, 128);
    EXPECT_EQ(record.batteryLifePercent, 255);

    SetOnBattery(upower, true);
    ASSERT_TRUE(status.Read(record));
    EXPECT_EQ(record.acLineStatus, 0);

    // The template's line power device lacks the type that UPower gives it.
    const QString ac = upower.CallMock(QStringLiteral("AddAC"), {QStringLiteral("mock_ac"), QStringLiteral("Mock AC")})
                           .value(0)
                           .toString();
    ASSERT_FALSE(ac.isEmpty());
    // A second handle on the same mock process, aimed at the new device's path, so that the
    // property lands on the device and not on UPower's main object.
    const MockPeer device(upower.BusAddress(), upower.BusName(), ac, QLatin1String(kDevice));
    device.CallMock(QStringLiteral("AddProperty"),
                    {QLatin1String(kDevice), QStringLiteral("Type"), QVariant::fromValue(QDBusVariant(1u))});
    SetOnBattery(upower, false);
    ASSERT_TRUE(status.Read(record));
    EXPECT_EQ(record.acLineStatus, 1);
    // OnBattery is still false here, so the change from 1 to 0 is due to the line power device
    // alone.
    SetDevice(upower, ac, {{QStringLiteral("Online"), false}});
    ASSERT_TRUE(status.Read(record));
    EXPECT_EQ(record.acLineStatus, 0);
}

// The charge comes from UPower's display device.
TEST(LinuxPowerStatus, BatteryFromTheDisplayDevice) {
    TestEnvironment env;
    env.StartSystemBus();
    const MockPeer upower = StartUPower(env, QStringLiteral(R"({"OnBattery": true})"));
    CLinuxPowerStatus status(env.SysfsRoot());
    struct Case {
        uint state;  // 1 charging, 2 discharging
        double percentage;
        qlonglong timeToEmpty;
        int flag;
        int percent;
        int lifeTime;
    };
    // 42.4 is reported as 42 and 3.6 as 4, so the percentage is rounded and not cut off. A time to
    // empty of 0, in the charging case, becomes -1. The line stays 0 throughout, since it follows
    // OnBattery and not the battery's state.
    for (const Case& c :
         {Case{2, 42.4, 3600, 0, 42, 3600}, Case{1, 80.0, 0, 1 | 8, 80, -1}, Case{2, 3.6, 600, 2 | 4, 4, 600}}) {
        SCOPED_TRACE(c.percentage);
        // The arguments go by position: type, state, percentage, energy, full energy, rate, time
        // to empty, time to full, present, icon and warning level. With a full energy of 100, the
        // energy equals the percentage and the two cannot disagree.
        upower.CallMock(QStringLiteral("SetupDisplayDevice"), {2u, c.state, c.percentage, c.percentage, 100.0, 10.0,
                                                               c.timeToEmpty, qlonglong(0), true, QString(), 1u});
        PowerStatusRecord record;
        ASSERT_TRUE(status.Read(record));
        EXPECT_EQ(record.acLineStatus, 0);
        EXPECT_EQ(record.batteryFlag, c.flag);
        EXPECT_EQ(record.batteryLifePercent, c.percent);
        EXPECT_EQ(record.batteryLifeTime, c.lifeTime);
        EXPECT_EQ(record.batteryFullLifeTime, -1);
    }
}

// A UPower that never answers costs a read well under a second, and the supplies answer.
TEST(LinuxPowerStatus, HungUPowerKeepsTheReadShort) {
    TestEnvironment env;
    env.StartSystemBus();
    StartUPower(env, QString());
    // Asks the bus itself which process owns UPower's name, as the test needs the mock's process
    // id to stop it.
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"));
    ask << QLatin1String(kUPower);
    pid_t pid = 0;
    {
        // The inner block lets go of this handle before disconnectFromBus, because a connection
        // stays open while a handle to it exists.
        QDBusConnection bus = QDBusConnection::connectToBus(env.SystemBusAddress(), QStringLiteral("power-test"));
        pid = static_cast<pid_t>(bus.call(ask).arguments().value(0).toUInt());
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("power-test"));
    // A failed query gives 0, and kill with 0 would signal the test's whole process group, so the
    // test must end here in that case.
    ASSERT_GT(pid, 0);
    PowerSupplies supplies;
    supplies.Add(QStringLiteral("ADP1"), {{"type", "Mains"}, {"online", "1"}});
    CLinuxPowerStatus status(supplies.Folder());

    // A stopped process keeps its connection and its name, so the bus still delivers calls to it
    // and no error comes back; a killed one would be noticed at once.
    ASSERT_EQ(kill(pid, SIGSTOP), 0);
    QElapsedTimer elapsed;
    elapsed.start();
    PowerStatusRecord record;
    const bool read = status.Read(record);
    const qint64 took = elapsed.elapsed();
    // The mock is woken before anything is checked, so it can be shut down normally whatever the
    // outcome. The time was taken just before and does not include this.
    kill(pid, SIGCONT);
    EXPECT_TRUE(read);
    EXPECT_EQ(record.acLineStatus, 1);
    EXPECT_LT(took, 800);
}

// Without UPower the kernel's Mains supplies give the line and the first battery the
// charge; without a Mains supply nothing is known and the record stays as it was.
TEST(LinuxPowerStatus, FallsBackToThePowerSupplies) {
    using Attributes = std::vector<std::pair<const char*, const char*>>;
    struct Supply {
        const char* name;
        Attributes attributes;
    };
    struct Case {
        const char* name;
        std::vector<Supply> supplies;
        // An empty value also requires that the record still equals Untouched afterwards.
        std::optional<PowerStatusRecord> expected;  // none: Read answers false
    };
    const Attributes mainsOn{{"type", "Mains"}, {"online", "1"}};
    const Attributes mainsOff{{"type", "Mains"}, {"online", "0"}};
    const Attributes battery{{"type", "Battery"}, {"present", "1"}, {"capacity", "20"}, {"status", "Discharging"}};
    const Attributes usb{{"type", "USB"}, {"online", "1"}};
    // The first three numbers of a record are the line, the battery flag and the percentage, so
    // {0, 2, 20, -1, -1} is off line at 20 percent. One Mains supply on line out of two is enough
    // for 1, and a USB supply on line does not count.
    const std::vector<Case> cases = {
        {"mains on, no battery", {{"AC", mainsOn}}, PowerStatusRecord{1, 128, 255, -1, -1}},
        {"mains off, battery low", {{"AC", mainsOff}, {"BAT0", battery}}, PowerStatusRecord{0, 2, 20, -1, -1}},
        {"one of two mains on",
         {{"AC0", mainsOff}, {"AC1", mainsOn}, {"BAT0", battery}},
         PowerStatusRecord{1, 2, 20, -1, -1}},
        {"no mains", {{"BAT0", battery}, {"usb", usb}}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    TestEnvironment env;
    env.StartSystemBus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PowerSupplies supplies;
        for (const Supply& supply : c.supplies)
            supplies.Add(QLatin1String(supply.name), supply.attributes);
        CLinuxPowerStatus status(supplies.Folder());
        PowerStatusRecord record = Untouched();
        ASSERT_EQ(status.Read(record), c.expected.has_value());
        // For a case without an expected record this puts in the untouched one, so the same
        // comparisons then check that a failed read changed none of these fields.
        const PowerStatusRecord expected = c.expected.value_or(Untouched());
        EXPECT_EQ(record.acLineStatus, expected.acLineStatus);
        EXPECT_EQ(record.batteryFlag, expected.batteryFlag);
        EXPECT_EQ(record.batteryLifePercent, expected.batteryLifePercent);
        EXPECT_EQ(record.batteryLifeTime, expected.batteryLifeTime);
    }
}

// No system bus and no supplies folder: nothing answers.
TEST(LinuxPowerStatus, NeitherSourceAnswers) {
    TestEnvironment env;
    // Nothing in this test creates the folder, and no bus has been started, so both sources are
    // missing altogether and not just empty.
    CLinuxPowerStatus status(env.SysfsRoot() + QStringLiteral("/class/power_supply"));
    PowerStatusRecord record = Untouched();
    EXPECT_FALSE(status.Read(record));
    EXPECT_EQ(record.acLineStatus, 77);
}

}  // namespace
