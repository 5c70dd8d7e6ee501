// CLinuxPowerSession against python-dbusmock peers on private buses: which peer gets
// which request, what the privilege query answers, and the codes of refusals.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QFile>

#include "harness/TestEnvironment.h"
#include "platform/linux/LinuxPowerSession.h"

using namespace quillmere;
using quillmere::test::MockPeer;
using quillmere::test::TestEnvironment;
using Strings = std::vector<std::string>;

namespace {

// One method a mock session manager offers; inSignature is its D-Bus input signature, so "" takes
// no arguments and "bb" takes two booleans.
struct MethodSpec {
    const char* name;
    const char* inSignature;
};

// What it takes to imitate one desktop's session manager on the session bus. A null service means
// the desktop has none, and such an entry must not be passed to StartSessionManager.
struct Desktop {
    const char* name;
    const char* service;
    const char* path;
    const char* interface;
    std::vector<MethodSpec> methods;
};

// Puts the peer on the session bus and gives it the desktop's methods. The empty interface name
// stands for the object's main interface, and the empty output signature and body make each method
// succeed without returning anything. A test that wants a refusal adds the method again afterwards
// with a body that raises.
MockPeer StartSessionManager(TestEnvironment& env, const Desktop& desktop) {
    MockPeer peer = env.StartSessionObject(desktop.service, desktop.path, desktop.interface);
    for (const MethodSpec& method : desktop.methods)
        peer.AddMethod(QString(), method.name, method.inSignature, QString(), QString());
    return peer;
}

const Desktop kKde {"KDE", "org.kde.Shutdown", "/Shutdown", "org.kde.Shutdown",
                    {{"logoutAndShutdown", ""}, {"logoutAndReboot", ""}, {"logout", ""}}};
// The interface is spelled org.xfce.Session.Manager while the service is org.xfce.SessionManager;
// the two strings are not interchangeable.
const Desktop kXfce {"Xfce", "org.xfce.SessionManager", "/org/xfce/SessionManager", "org.xfce.Session.Manager",
                     {{"Shutdown", "b"}, {"Restart", "b"}, {"Logout", "bb"}}};
const Desktop kLxqt {"LXQt", "org.lxqt.session", "/LXQtSession", "org.lxqt.session",
                     {{"powerOff", ""}, {"reboot", ""}, {"logout", ""}}};
// Logout takes an unsigned mode instead of booleans: the routing table expects 1 for a normal log
// off and 2 for a forced one.
const Desktop kGnome {"GNOME", "org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager",
                      {{"Shutdown", ""}, {"Reboot", ""}, {"Logout", "u"}}};
const Desktop kNoDesktop {"none", nullptr, nullptr, nullptr, {}};

// One request and the one call it must cause: on the session manager, or on logind.
struct Expected {
    PowerKind kind;
    bool force;
    // Names the peer that must receive the call; the other one must then have received nothing.
    bool toLogind;
    // Method name and arguments in the form CallStrings gives them, for example "Logout(false,
    // true)".
    std::string call;
};

// Holds a pointer to one of the constants above, which live as long as the program, so copying the
// case into the test parameter is harmless.
struct RoutingCase {
    const Desktop* desktop;
    std::vector<Expected> requests;
};

// GoogleTest finds this by argument-dependent lookup and prints the desktop's name for a failing
// case instead of the raw bytes of the struct.
void PrintTo(const RoutingCase& c, std::ostream* os) { *os << c.desktop->name; }

// Forced shutdown and restart go to logind on each desktop. Forced log off differs: GNOME and Xfce
// express it through an argument of their own Logout, while KDE and LXQt, whose logout takes no
// argument, leave it to logind's TerminateSession. Without a session manager normal and forced
// requests end in the same logind call.
const std::vector<RoutingCase> kRoutingCases = {
    {&kGnome,
     {{PowerKind::ShutDown, false, false, "Shutdown()"},
      {PowerKind::ShutDown, true, true, "PowerOff(true)"},
      {PowerKind::Restart, false, false, "Reboot()"},
      {PowerKind::Restart, true, true, "Reboot(true)"},
      {PowerKind::LogOff, false, false, "Logout(1)"},
      {PowerKind::LogOff, true, false, "Logout(2)"}}},
    {&kKde,
     {{PowerKind::ShutDown, false, false, "logoutAndShutdown()"},
      {PowerKind::ShutDown, true, true, "PowerOff(true)"},
      {PowerKind::Restart, false, false, "logoutAndReboot()"},
      {PowerKind::Restart, true, true, "Reboot(true)"},
      {PowerKind::LogOff, false, false, "logout()"},
      {PowerKind::LogOff, true, true, "TerminateSession(c7)"}}},
    {&kXfce,
     {{PowerKind::ShutDown, false, false, "Shutdown(true)"},
      {PowerKind::ShutDown, true, true, "PowerOff(true)"},
      {PowerKind::Restart, false, false, "Restart(true)"},
      {PowerKind::Restart, true, true, "Reboot(true)"},
      {PowerKind::LogOff, false, false, "Logout(false, true)"},
      {PowerKind::LogOff, true, false, "Logout(false, false)"}}},
    // LXQt's requests are sent without waiting for a reply; they must still have arrived
    // when Request returns.
    {&kLxqt,
     {{PowerKind::ShutDown, false, false, "powerOff()"},
      {PowerKind::ShutDown, true, true, "PowerOff(true)"},
      {PowerKind::Restart, false, false, "reboot()"},
      {PowerKind::Restart, true, true, "Reboot(true)"},
      {PowerKind::LogOff, false, false, "logout()"},
      {PowerKind::LogOff, true, true, "TerminateSession(c7)"}}},
    {&kNoDesktop,
     {{PowerKind::ShutDown, false, true, "PowerOff(true)"},
      {PowerKind::ShutDown, true, true, "PowerOff(true)"},
      {PowerKind::Restart, false, true, "Reboot(true)"},
      {PowerKind::Restart, true, true, "Reboot(true)"},
      {PowerKind::LogOff, false, true, "TerminateSession(c7)"},
      {PowerKind::LogOff, true, true, "TerminateSession(c7)"}}},
};

class PowerRoutingByDesktop : public ::testing::TestWithParam<RoutingCase> {};

// Sends a desktop's six requests through one CLinuxPowerSession, so a request that disturbed the
// next one would show up as well. Each must return 0 and leave exactly one call in the logs of all
// peers together.
TEST_P(PowerRoutingByDesktop, EachRequestReachesOnePeerWithItsArguments) {
    const RoutingCase& c = GetParam();
    TestEnvironment env;
    // The id comes back as the argument in the TerminateSession(c7) rows; it has to be set before
    // the requests are made.
    env.SetVariable("XDG_SESSION_ID", "c7");
    env.StartSystemBus();
    env.StartSessionBus();
    MockPeer logind = env.StartLogind();
    std::vector<MockPeer> managers;
    // With no session manager the vector stays empty, the loops over it do nothing, and just
    // logind is checked.
    if (c.desktop->service)
        managers.push_back(StartSessionManager(env, *c.desktop));

    CLinuxPowerSession power;
    for (const Expected& e : c.requests) {
        SCOPED_TRACE(e.call + (e.force ? " (forced request)" : " (normal request)"));
        // The peers collect calls over their whole life, so both logs are emptied before each
        // request; otherwise the second row would also see the first row's call.
        logind.ClearCalls();
        for (const MockPeer& m : managers)
            m.ClearCalls();

        EXPECT_EQ(power.Request(e.kind, e.force), 0u);

        // Comparing whole lists catches a call sent twice or to the wrong peer, not just a missing
        // one.
        EXPECT_EQ(logind.CallStrings(), e.toLogind ? Strings {e.call} : Strings {});
        for (const MockPeer& m : managers)
            EXPECT_EQ(m.CallStrings(), e.toLogind ? Strings {} : Strings {e.call});
    }
}

// The desktop's name becomes part of the test name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Desktops, PowerRoutingByDesktop, ::testing::ValuesIn(kRoutingCases),
                         [](const auto& info) { return std::string(info.param.desktop->name); });

// Both managers could serve the request. The sum of their calls must be 1, which leaves open which
// of them is preferred but rules out asking both.
TEST(PowerRouting, WithTwoSessionManagersOnlyOneIsAsked) {
    TestEnvironment env;
    env.StartSystemBus();
    env.StartSessionBus();
    MockPeer logind = env.StartLogind();
    MockPeer gnome = StartSessionManager(env, kGnome);
    MockPeer xfce = StartSessionManager(env, kXfce);

    EXPECT_EQ(CLinuxPowerSession().Request(PowerKind::ShutDown, false), 0u);
    EXPECT_EQ(xfce.CallStrings().size() + gnome.CallStrings().size(), 1u);
    EXPECT_TRUE(logind.CallStrings().empty());
}

// With no id to name, the session passed to logind is the literal "auto".
TEST(PowerRouting, LogOffWithoutSessionIdEndsLogindsAutoSession) {
    TestEnvironment env;  // XDG_SESSION_ID unset; no session bus at all
    env.StartSystemBus();
    MockPeer logind = env.StartLogind();

    EXPECT_EQ(CLinuxPowerSession().Request(PowerKind::LogOff, false), 0u);
    EXPECT_EQ(logind.CallStrings(), Strings {"TerminateSession(auto)"});
}

// The privilege query: logind's Can* answers, and what stands in when logind is absent.
TEST(PowerPrivilege, LogindAnswersDecide) {
    TestEnvironment env;
    env.StartSystemBus();
    env.StartSessionBus();
    // The four answers cover logind's vocabulary here: "yes" and "challenge" count as permitted,
    // since a challenge can still be met by authenticating, while "no" and "na" do not.
    env.StartLogind(R"({"CanPowerOff": "no", "CanReboot": "challenge", "CanSuspend": "na", "CanHibernate": "yes"})");
    StartSessionManager(env, kKde);
    CLinuxPowerSession power;

    // A session manager does not make logind's "no" a yes: it asks logind in turn.
    EXPECT_FALSE(power.MayRequest(PowerKind::ShutDown));
    EXPECT_TRUE(power.MayRequest(PowerKind::Restart));
    EXPECT_FALSE(power.MayRequest(PowerKind::StandBy));
    EXPECT_TRUE(power.MayRequest(PowerKind::Hibernate));
    // None of the four answers above concerns logging off, and it is granted.
    EXPECT_TRUE(power.MayRequest(PowerKind::LogOff));
}

// Turns each of the four results of the previous test around, for example shutdown from "no" to
// "challenge", so an answer fixed per kind cannot pass both tests.
TEST(PowerPrivilege, OtherAnswersForTheSameQuestions) {
    TestEnvironment env;
    env.StartSystemBus();
    env.StartLogind(R"({"CanPowerOff": "challenge", "CanReboot": "na", "CanSuspend": "yes", "CanHibernate": "no"})");
    CLinuxPowerSession power;

    EXPECT_TRUE(power.MayRequest(PowerKind::ShutDown));
    EXPECT_FALSE(power.MayRequest(PowerKind::Restart));
    EXPECT_TRUE(power.MayRequest(PowerKind::StandBy));
    EXPECT_FALSE(power.MayRequest(PowerKind::Hibernate));
}

// Creates or empties the file, and succeeds if all bytes were accepted; empty text gives an empty
// file and true. The folder must exist already, as QFile does not create it.
bool WriteFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// The "<missing>" marker keeps a file that cannot be opened apart from an empty one, so comparing
// with an empty QByteArray also proves the file is still there.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The same power object is asked before and after a session manager and a state file appear, so
// its answers must follow the current surroundings and not what it found when constructed.
TEST(PowerPrivilege, WithoutLogindOnlyAWayThatCanWorkIsGranted) {
    TestEnvironment env;
    env.StartSystemBus();  // nobody owns org.freedesktop.login1
    env.StartSessionBus();
    CLinuxPowerSession power;

    for (PowerKind kind : {PowerKind::ShutDown, PowerKind::Restart, PowerKind::StandBy, PowerKind::Hibernate})
        EXPECT_FALSE(power.MayRequest(kind)) << static_cast<int>(kind);
    EXPECT_TRUE(power.MayRequest(PowerKind::LogOff));

    // A session manager has its own way to the system.
    StartSessionManager(env, kXfce);
    EXPECT_TRUE(power.MayRequest(PowerKind::ShutDown));
    EXPECT_TRUE(power.MayRequest(PowerKind::Restart));

    // The kernel's state file offers what it lists.
    ASSERT_TRUE(WriteFile(env.SysfsRoot() + "/power/state", "freeze mem\n"));
    // "mem" in the list is enough for stand by; hibernate needs "disk", which is not listed.
    EXPECT_TRUE(power.MayRequest(PowerKind::StandBy));
    EXPECT_FALSE(power.MayRequest(PowerKind::Hibernate));
}

// Refusals give the code of their D-Bus error, through the same table everywhere.
TEST(PowerErrors, RefusalsGiveTheirCode) {
    TestEnvironment env;
    env.StartSystemBus();
    MockPeer logind = env.StartLogind();

    struct Row {
        const char* errorName;
        unsigned code;
    };
    // Two names may share a code, as AccessDenied and NotInControl both give 5. The last row is a
    // name the table does not know and shows the general code, 31.
    const Row rows[] = {
        {"org.freedesktop.DBus.Error.AccessDenied", 5},
        {"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired", 1314},
        {"org.freedesktop.login1.OperationInProgress", 1115},
        {"org.freedesktop.login1.NotInControl", 5},
        {"org.freedesktop.DBus.Error.UnknownMethod", 1},
        {"com.example.SomethingElse", 31},
    };
    CLinuxPowerSession power;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.errorName);
        // Adding PowerOff again replaces the previous body, so one logind peer serves all rows,
        // each raising its own error name.
        logind.AddMethod(QString(), "PowerOff", "b", "",
                         QStringLiteral("raise dbus.exceptions.DBusException('refused', name='%1')").arg(row.errorName));
        EXPECT_EQ(power.Request(PowerKind::ShutDown, true), row.code);
    }
}

TEST(PowerErrors, NoAnswerInTimeIsATimeout) {
    TestEnvironment env;
    env.StartSystemBus();
    MockPeer logind = env.StartLogind();
    logind.AddMethod(QString(), "Reboot", "b", "", "import time; time.sleep(2)");

    // The constructor argument limits the wait for a reply and must run out well before the peer's
    // two-second sleep ends, or the call would succeed with 0.
    EXPECT_EQ(CLinuxPowerSession(300).Request(PowerKind::Restart, true), 1460u);
}

// A missing bus and a bus without logind look the same to the caller: both give 1722. The second
// request is a normal one, which has no session manager to go to either.
TEST(PowerErrors, NobodyToAskIsServerUnavailable) {
    TestEnvironment env;  // no system bus: its address is a socket that does not exist
    CLinuxPowerSession power;
    EXPECT_EQ(power.Request(PowerKind::ShutDown, true), 1722u);

    env.StartSystemBus();  // a bus, but no logind on it
    EXPECT_EQ(power.Request(PowerKind::Restart, false), 1722u);
}

TEST(PowerErrors, ASessionManagersRefusalIsReportedNotBypassed) {
    TestEnvironment env;
    env.StartSystemBus();
    env.StartSessionBus();
    MockPeer logind = env.StartLogind();
    MockPeer gnome = StartSessionManager(env, kGnome);
    // Must follow StartSessionManager, whose own Shutdown succeeds and is replaced here.
    gnome.AddMethod(QString(), "Shutdown", "", "",
                    "raise dbus.exceptions.DBusException('no', name='org.freedesktop.DBus.Error.AccessDenied')");

    // The request has to be a normal one, because a forced shutdown goes to logind without asking
    // GNOME.
    EXPECT_EQ(CLinuxPowerSession().Request(PowerKind::ShutDown, false), 5u);
    EXPECT_TRUE(logind.CallStrings().empty());
}

// Stand by and hibernate: logind once, the kernel's state file when logind is absent or
// refuses, never both.
TEST(PowerSuspend, LogindIsAskedOnceAndTheStateFileLeftAlone) {
    TestEnvironment env;
    env.StartSystemBus();
    MockPeer logind = env.StartLogind();
    const QString state = env.SysfsRoot() + "/power/state";
    // The file exists and is empty, so a write to it would be possible and would be seen at the
    // end.
    ASSERT_TRUE(WriteFile(state, ""));
    CLinuxPowerSession power;

    EXPECT_EQ(power.Request(PowerKind::StandBy, false), 0u);
    EXPECT_EQ(power.Request(PowerKind::Hibernate, true), 0u);
    // The argument is true for the normal and the forced request alike, so force makes no
    // difference here.
    EXPECT_EQ(logind.CallStrings(), (Strings {"Suspend(true)", "Hibernate(true)"}));
    EXPECT_EQ(ReadFile(state), QByteArray());
}

// The refusal's own code, 5, is not what the caller gets: once "mem" has been written to the state
// file the request counts as done and returns 0.
TEST(PowerSuspend, RefusedByLogindFallsBackToTheStateFile) {
    TestEnvironment env;
    env.StartSystemBus();
    MockPeer logind = env.StartLogind();
    logind.AddMethod(QString(), "Suspend", "b", "",
                     "raise dbus.exceptions.DBusException('no', name='org.freedesktop.DBus.Error.AccessDenied')");
    const QString state = env.SysfsRoot() + "/power/state";
    ASSERT_TRUE(WriteFile(state, ""));

    EXPECT_EQ(CLinuxPowerSession().Request(PowerKind::StandBy, false), 0u);
    EXPECT_EQ(ReadFile(state), QByteArray("mem"));
}

TEST(PowerSuspend, WithoutLogindTheStateFileIsWritten) {
    TestEnvironment env;
    env.StartSystemBus();
    const QString state = env.SysfsRoot() + "/power/state";
    CLinuxPowerSession power;

    // No state file: nothing is created, and the failure is logind's absence.
    EXPECT_EQ(power.Request(PowerKind::Hibernate, false), 1722u);
    EXPECT_FALSE(QFile::exists(state));

    // The same request now succeeds because the file exists; the fallback writes to an existing
    // state file and does not make one.
    ASSERT_TRUE(WriteFile(state, ""));
    EXPECT_EQ(power.Request(PowerKind::Hibernate, false), 0u);
    EXPECT_EQ(ReadFile(state), QByteArray("disk"));
}

// Unlike a refusal, a timeout leaves open whether logind will still act. Writing "mem" as well
// could suspend the machine a second time after it wakes, so the request ends with 1460 and the
// file stays empty.
TEST(PowerSuspend, ALogindTimeOutDoesNotSuspendASecondWay) {
    TestEnvironment env;
    env.StartSystemBus();
    MockPeer logind = env.StartLogind();
    logind.AddMethod(QString(), "Suspend", "b", "", "import time; time.sleep(2)");
    const QString state = env.SysfsRoot() + "/power/state";
    ASSERT_TRUE(WriteFile(state, ""));

    EXPECT_EQ(CLinuxPowerSession(300).Request(PowerKind::StandBy, false), 1460u);
    EXPECT_EQ(ReadFile(state), QByteArray());
}

}  // namespace
