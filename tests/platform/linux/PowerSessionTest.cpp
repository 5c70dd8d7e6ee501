// CLinuxPowerSession against python-dbusmock peers on private buses: which peer gets
// which request, what the privilege query answers, and the codes of refusals.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include "harness/TestEnvironment.h"
#include "platform/linux/LinuxPowerSession.h"

using namespace quillmere;
using quillmere::test::MockPeer;
using quillmere::test::TestEnvironment;
using Strings = std::vector<std::string>;

namespace {

// The signature is D-Bus type code: empty for no arguments, "b" for one boolean, "bb" for two, "u"
// for an unsigned 32-bit number.
struct MethodSpec {
    const char* name;
    const char* inSignature;
};

// One session manager to be mocked. A null service means a session without one; the routing test
// then starts no peer and never looks at path or interface.
struct Desktop {
    const char* name;
    const char* service;
    const char* path;
    const char* interface;
    std::vector<MethodSpec> methods;
};

// Publishes the desktop's object and gives each method an empty body, so that a call is recorded
// and answered without a value. The session bus must be running and the service must not be null.
// A test can call AddMethod again on the returned peer to swap one of these bodies for a failing
// or slow one.
MockPeer StartSessionManager(TestEnvironment& env, const Desktop& desktop) {
    MockPeer peer = env.StartSessionObject(desktop.service, desktop.path, desktop.interface);
    // The empty first argument of AddMethod puts the method on the object's main interface, the
    // one just passed to StartSessionObject.
    for (const MethodSpec& method : desktop.methods)
        peer.AddMethod(QString(), method.name, method.inSignature, QString(), QString());
    return peer;
}

const Desktop kKde{"KDE",
                   "org.kde.Shutdown",
                   "/Shutdown",
                   "org.kde.Shutdown",
                   {{"logoutAndShutdown", ""}, {"logoutAndReboot", ""}, {"logout", ""}}};
// The interface is spelled org.xfce.Session.Manager, with a dot that the service name lacks; the
// two strings are not interchangeable.
const Desktop kXfce{"Xfce",
                    "org.xfce.SessionManager",
                    "/org/xfce/SessionManager",
                    "org.xfce.Session.Manager",
                    {{"Shutdown", "b"}, {"Restart", "b"}, {"Logout", "bb"}}};
const Desktop kLxqt{
    "LXQt", "org.lxqt.session", "/LXQtSession", "org.lxqt.session", {{"powerOff", ""}, {"reboot", ""}, {"logout", ""}}};
const Desktop kGnome{"GNOME",
                     "org.gnome.SessionManager",
                     "/org/gnome/SessionManager",
                     "org.gnome.SessionManager",
                     {{"Shutdown", ""}, {"Reboot", ""}, {"Logout", "u"}}};
// The null service is the mark the routing test checks for, and "none" still has to be a valid
// test name.
const Desktop kNoDesktop{"none", nullptr, nullptr, nullptr, {}};

// One request and the one call it must cause: on the session manager, or on logind.
struct Expected {
    PowerKind kind;
    bool force;
    // True if logind must receive the call and the session manager nothing; false for the reverse.
    bool toLogind;
    // The call as CallStrings gives it: the method, then its arguments in parentheses, as in
    // "Logout(false, true)".
    std::string call;
};

struct RoutingCase {
    // Points at one of the constants above, which live as long as the program, so copies of a case
    // can share it.
    const Desktop* desktop;
    std::vector<Expected> requests;
};

// GoogleTest finds this by argument-dependent lookup and prints the desktop's name for a
// parameter, where it would otherwise dump the bytes of the struct.
void PrintTo(const RoutingCase& c, std::ostream* os) { *os << c.desktop->name; }

// A forced shut down or restart goes to logind on every desktop. A forced log off stays with GNOME
// and Xfce, whose Logout takes arguments that can express it: 2 for 1, and a false second flag for
// a true one. KDE and LXQt have a logout without arguments, so there logind ends the session. With
// no desktop the force flag changes nothing.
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

// One session object serves all six requests of a desktop in turn, so an earlier request, forced
// or not, must leave nothing behind that changes where the next one goes.
TEST_P(PowerRoutingByDesktop, EachRequestReachesOnePeerWithItsArguments) {
    const RoutingCase& c = GetParam();
    TestEnvironment env;
    // This value comes back in the expected "TerminateSession(c7)"; without the variable the call
    // carries "auto" instead, as a later test shows.
    env.SetVariable("XDG_SESSION_ID", "c7");
    env.StartSystemBus();
    env.StartSessionBus();
    MockPeer logind = env.StartLogind();
    // Holds one peer or none, so the loops below also cover the case without a desktop and need no
    // branch of their own.
    std::vector<MockPeer> managers;
    if (c.desktop->service)
        managers.push_back(StartSessionManager(env, *c.desktop));

    CLinuxPowerSession power;
    for (const Expected& e : c.requests) {
        SCOPED_TRACE(e.call + (e.force ? " (forced request)" : " (normal request)"));
        // The peers add to their lists of calls, so both are emptied before each request;
        // otherwise the exact comparisons below would also see the calls of earlier rows.
        logind.ClearCalls();
        for (const MockPeer& m : managers)
            m.ClearCalls();

        EXPECT_EQ(power.Request(e.kind, e.force), 0u);

        // Whole lists are compared on both sides. A repeated call, a call with other arguments, or
        // an extra one to the wrong peer fails, even if the right call was made too.
        EXPECT_EQ(logind.CallStrings(), e.toLogind ? Strings{e.call} : Strings{});
        for (const MockPeer& m : managers)
            EXPECT_EQ(m.CallStrings(), e.toLogind ? Strings{} : Strings{e.call});
    }
}

// The desktop's name becomes the end of the test's name, which GoogleTest limits to letters,
// digits and underscores and wants unique within the suite. A new Desktop needs a name that fits.
INSTANTIATE_TEST_SUITE_P(Desktops, PowerRoutingByDesktop, ::testing::ValuesIn(kRoutingCases),
                         [](const auto& info) { return std::string(info.param.desktop->name); });

// Which manager wins is left open: the sum of both lists must be 1, so either may be asked but not
// both, and logind must not be asked as well.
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

TEST(PowerRouting, LogOffWithoutSessionIdEndsLogindsAutoSession) {
    TestEnvironment env;  // XDG_SESSION_ID unset; no session bus at all
    env.StartSystemBus();
    MockPeer logind = env.StartLogind();

    EXPECT_EQ(CLinuxPowerSession().Request(PowerKind::LogOff, false), 0u);
    EXPECT_EQ(logind.CallStrings(), Strings{"TerminateSession(auto)"});
}

// The privilege query: logind's Can* answers, and what stands in when logind is absent.
TEST(PowerPrivilege, LogindAnswersDecide) {
    TestEnvironment env;
    env.StartSystemBus();
    env.StartSessionBus();
    // The four possible answers are spread over the four questions: "yes" and "challenge" count as
    // permission, "no" and "na" as none. Log off has no entry here and is granted regardless.
    env.StartLogind(R"({"CanPowerOff": "no", "CanReboot": "challenge", "CanSuspend": "na", "CanHibernate": "yes"})");
    StartSessionManager(env, kKde);
    CLinuxPowerSession power;

    // A session manager does not make logind's "no" a yes: it asks logind in turn.
    EXPECT_FALSE(power.MayRequest(PowerKind::ShutDown));
    EXPECT_TRUE(power.MayRequest(PowerKind::Restart));
    EXPECT_FALSE(power.MayRequest(PowerKind::StandBy));
    EXPECT_TRUE(power.MayRequest(PowerKind::Hibernate));
    EXPECT_TRUE(power.MayRequest(PowerKind::LogOff));
}

// Each kind gets the opposite verdict to the one in the test before. Together the two show that
// every kind reads its own answer, and that none has a fixed result.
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

// Replaces the content, and answers true only if the file opened and took every byte. The folder
// must exist already, as QFile does not create it. The destructor closes the file, so the text is
// there for the next reader when this returns.
bool WriteFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// The marker keeps a file that cannot be opened apart from an empty one, so a comparison with an
// empty array also proves that the file is still there.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The ways to the system are added one at a time under the same session object, so a refusal given
// earlier must not be remembered once a session manager or a state file has appeared.
TEST(PowerPrivilege, WithoutLogindOnlyAWayThatCanWorkIsGranted) {
    TestEnvironment env;
    env.StartSystemBus();  // nobody owns org.freedesktop.login1
    env.StartSessionBus();
    CLinuxPowerSession power;

    for (PowerKind kind : {PowerKind::ShutDown, PowerKind::Restart, PowerKind::StandBy, PowerKind::Hibernate})
        EXPECT_FALSE(power.MayRequest(kind)) << static_cast<int>(kind);
    // Log off is granted even with neither logind nor a session manager to carry it out.
    EXPECT_TRUE(power.MayRequest(PowerKind::LogOff));

    // A session manager has its own way to the system.
    StartSessionManager(env, kXfce);
    EXPECT_TRUE(power.MayRequest(PowerKind::ShutDown));
    EXPECT_TRUE(power.MayRequest(PowerKind::Restart));

    // The kernel's state file offers what it lists.
    ASSERT_TRUE(WriteFile(env.SysfsRoot() + "/power/state", "freeze mem\n"));
    // The file lists "mem", which stands for stand by, but not "disk", which stands for hibernate,
    // so only the first is granted.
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
    // Different errors may share a code, as the two rows with 5 do. The last row uses a name that
    // belongs to no service here and shows the code for an error the table does not know.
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
        // Adding PowerOff again replaces the template's own method. The body is Python that the
        // mock runs on each call, and the exception's name travels back as the D-Bus error name.
        // The request is forced, so it goes to logind directly.
        logind.AddMethod(
            QString(), "PowerOff", "b", "",
            QStringLiteral("raise dbus.exceptions.DBusException('refused', name='%1')").arg(row.errorName));
        EXPECT_EQ(power.Request(PowerKind::ShutDown, true), row.code);
    }
}

TEST(PowerErrors, NoAnswerInTimeIsATimeout) {
    TestEnvironment env;
    env.StartSystemBus();
    MockPeer logind = env.StartLogind();
    logind.AddMethod(QString(), "Reboot", "b", "", "import time; time.sleep(2)");

    // The constructor's argument is the time limit in milliseconds: 300 runs out long before the
    // mock's two seconds of sleep are over.
    EXPECT_EQ(CLinuxPowerSession(300).Request(PowerKind::Restart, true), 1460u);
}

TEST(PowerErrors, NobodyToAskIsServerUnavailable) {
    TestEnvironment env;  // no system bus: its address is a socket that does not exist
    CLinuxPowerSession power;
    EXPECT_EQ(power.Request(PowerKind::ShutDown, true), 1722u);

    // The same session object is used on, now with a bus that it could not reach before. A missing
    // bus and a missing logind must give the same code.
    env.StartSystemBus();  // a bus, but no logind on it
    EXPECT_EQ(power.Request(PowerKind::Restart, false), 1722u);
}

TEST(PowerErrors, ASessionManagersRefusalIsReportedNotBypassed) {
    TestEnvironment env;
    env.StartSystemBus();
    env.StartSessionBus();
    MockPeer logind = env.StartLogind();
    MockPeer gnome = StartSessionManager(env, kGnome);
    // Replaces the empty Shutdown body with a refusal. Logind would accept the shut down here, so
    // its empty list proves that the refusal did not lead to a second attempt there.
    gnome.AddMethod(QString(), "Shutdown", "", "",
                    "raise dbus.exceptions.DBusException('no', name='org.freedesktop.DBus.Error.AccessDenied')");

    EXPECT_EQ(CLinuxPowerSession().Request(PowerKind::ShutDown, false), 5u);
    EXPECT_TRUE(logind.CallStrings().empty());
}

// Stand by and hibernate: logind once; the kernel's state file only when logind is not
// there at all, never after an answer from it.
TEST(PowerSuspend, LogindIsAskedOnceAndTheStateFileLeftAlone) {
    TestEnvironment env;
    env.StartSystemBus();
    MockPeer logind = env.StartLogind();
    const QString state = env.SysfsRoot() + "/power/state";
    // The file starts out empty, so any write by the session would show up as "mem" or "disk" in
    // the last check.
    ASSERT_TRUE(WriteFile(state, ""));
    CLinuxPowerSession power;

    EXPECT_EQ(power.Request(PowerKind::StandBy, false), 0u);
    EXPECT_EQ(power.Request(PowerKind::Hibernate, true), 0u);
    // The argument is true for both calls although only the second request was forced. The inner
    // parentheses keep the macro from splitting its arguments at the comma between the braces.
    EXPECT_EQ(logind.CallStrings(), (Strings{"Suspend(true)", "Hibernate(true)"}));
    EXPECT_EQ(ReadFile(state), QByteArray());
}

TEST(PowerSuspend, ALogindRefusalIsReportedAndNeverOverridden) {
    TestEnvironment env;
    env.StartSystemBus();
    MockPeer logind = env.StartLogind();
    const QString state = env.SysfsRoot() + "/power/state";
    ASSERT_TRUE(WriteFile(state, ""));

    struct Row {
        const char* errorName;
        unsigned code;
    };
    // Policy, an authentication that could not happen, a blocking inhibitor, a suspend or
    // shut down already under way, a kernel that cannot.
    const Row rows[] = {
        {"org.freedesktop.DBus.Error.AccessDenied", 5},
        {"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired", 1314},
        {"org.freedesktop.login1.BlockedByInhibitorLock", 5},
        {"org.freedesktop.login1.OperationInProgress", 1115},
        {"org.freedesktop.login1.SleepVerbNotSupported", 50},
    };
    CLinuxPowerSession power;
    // Both sleep methods are replaced on each round, and the file is checked each time, so a
    // failing row is named by the trace and not discovered only after the loop.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.errorName);
        const QString raise = QStringLiteral("raise dbus.exceptions.DBusException('no', name='%1')").arg(row.errorName);
        logind.AddMethod(QString(), "Suspend", "b", "", raise);
        logind.AddMethod(QString(), "Hibernate", "b", "", raise);
        EXPECT_EQ(power.Request(PowerKind::StandBy, false), row.code);
        EXPECT_EQ(power.Request(PowerKind::Hibernate, false), row.code);
        EXPECT_EQ(ReadFile(state), QByteArray());
    }
}

TEST(PowerSuspend, WithoutLogindTheStateFileIsWritten) {
    TestEnvironment env;  // first no system bus at all, then a bus nobody on which is logind
    const QString state = env.SysfsRoot() + "/power/state";
    CLinuxPowerSession power;

    // The pass without a bus has to come first, because both passes share one environment and the
    // second starts the bus in it. The file left by the first pass, holding "mem", is removed at
    // the top of the second.
    for (bool bus : {false, true}) {
        SCOPED_TRACE(bus ? "bus without logind" : "no bus");
        if (bus)
            env.StartSystemBus();
        // No state file: nothing is created, and the failure is logind's absence.
        ASSERT_TRUE(!QFile::exists(state) || QFile::remove(state));
        EXPECT_EQ(power.Request(PowerKind::Hibernate, false), 1722u);
        EXPECT_FALSE(QFile::exists(state));

        ASSERT_TRUE(WriteFile(state, ""));
        // With the file there, the same request that just failed succeeds, and leaves exactly
        // "disk" without a line end. Emptying the file before the stand by request makes sure that
        // "mem" comes from that request.
        EXPECT_EQ(power.Request(PowerKind::Hibernate, false), 0u);
        EXPECT_EQ(ReadFile(state), QByteArray("disk"));
        ASSERT_TRUE(WriteFile(state, ""));
        EXPECT_EQ(power.Request(PowerKind::StandBy, false), 0u);
        EXPECT_EQ(ReadFile(state), QByteArray("mem"));
    }
}

TEST(PowerSuspend, ALogindTimeOutDoesNotSuspendASecondWay) {
    TestEnvironment env;
    env.StartSystemBus();
    MockPeer logind = env.StartLogind();
    logind.AddMethod(QString(), "Suspend", "b", "", "import time; time.sleep(2)");
    const QString state = env.SysfsRoot() + "/power/state";
    ASSERT_TRUE(WriteFile(state, ""));

    // When the limit is reached logind may still be carrying the request out, so a write to the
    // state file could suspend the machine a second time.
    EXPECT_EQ(CLinuxPowerSession(300).Request(PowerKind::StandBy, false), 1460u);
    EXPECT_EQ(ReadFile(state), QByteArray());
}

TEST(PowerPrivilege, TheStateFileDoesNotOverrideLogindsNo) {
    TestEnvironment env;
    env.StartSystemBus();
    env.StartLogind(R"({"CanSuspend": "no", "CanHibernate": "na"})");
    // The file lists both "mem" and "disk" and would grant both kinds if it were asked, so the two
    // refusals below can only come from logind's answers.
    ASSERT_TRUE(WriteFile(env.SysfsRoot() + "/power/state", "freeze mem disk\n"));
    CLinuxPowerSession power;

    EXPECT_FALSE(power.MayRequest(PowerKind::StandBy));
    EXPECT_FALSE(power.MayRequest(PowerKind::Hibernate));
}

// Waiting for an answer keeps the event loop running: a timer of the test stands for the
// program's clock, its hot keys and second starts.
struct Ticker {
    explicit Ticker(std::function<void(int)> onTick = {}) : onTick_(std::move(onTick)) {
        // The lambda captures this, which is sound because the connection ends with timer_, a
        // member of the same object. The QTimer member also makes Ticker impossible to copy, so
        // the pointer cannot go stale that way.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // Counted before the callback runs, so the first tick hands over 1.
            ++ticks;
            if (onTick_)
                onTick_(ticks);
        });
        // The timer fires every 20 ms, but only while this thread's event loop is being run; a
        // wait that blocked the thread would leave the count at 0.
        timer_.start(20);
    }
    int ticks = 0;

private:
    std::function<void(int)> onTick_;
    QTimer timer_;
};

TEST(PowerWait, TheEventLoopRunsWhileAnAnswerIsSlowOrNeverComes) {
    TestEnvironment env;
    env.StartSystemBus();
    MockPeer logind = env.StartLogind();
    // One second of sleep against a limit of 20000 ms gives a slow answer; three seconds against
    // 300 ms, further down, give none in time.
    logind.AddMethod(QString(), "Suspend", "b", "", "import time; time.sleep(1)");
    logind.AddMethod(QString(), "Hibernate", "b", "", "import time; time.sleep(3)");

    {
        Ticker ticker;
        EXPECT_EQ(CLinuxPowerSession(20000).Request(PowerKind::StandBy, false), 0u);
        // Just above zero is enough: the number of ticks depends on the load of the machine, and
        // only a blocked loop gives none.
        EXPECT_GT(ticker.ticks, 0);
    }
    {
        Ticker ticker;
        EXPECT_EQ(CLinuxPowerSession(300).Request(PowerKind::Hibernate, false), 1460u);
        EXPECT_GT(ticker.ticks, 0);
    }
}

TEST(PowerWait, ARequestStartedDuringTheWaitIsAnsweredAndSoIsTheFirst) {
    TestEnvironment env;
    env.StartSystemBus();
    env.StartSessionBus();
    MockPeer logind = env.StartLogind();
    logind.AddMethod(QString(), "Suspend", "b", "", "import time; time.sleep(1)");
    MockPeer gnome = StartSessionManager(env, kGnome);
    CLinuxPowerSession power(20000);

    // Empty until the nested request has returned, so a tick that never came fails the check
    // below. It is declared before the ticker, whose callback writes to it.
    std::optional<unsigned> nested;
    // The callback enters Request on the same object while the outer Request is still waiting for
    // Suspend. It acts on tick 1 only, since further ticks can arrive while the nested request
    // waits and would start more of them.
    Ticker ticker([&](int tick) {
        if (tick == 1)
            nested = power.Request(PowerKind::ShutDown, false);
    });
    EXPECT_EQ(power.Request(PowerKind::StandBy, false), 0u);
    EXPECT_EQ(nested, std::optional<unsigned>(0u));
    EXPECT_EQ(gnome.CallStrings(), Strings{"Shutdown()"});
    EXPECT_EQ(logind.CallStrings(), Strings{"Suspend(true)"});
}

// The program is told to end while it waits (as a shut down it asked for does to it):
// the wait ends, the outcome is unknown, and no further step is taken.
TEST(PowerWait, AnExitDuringTheWaitEndsItWithoutAVerdict) {
    TestEnvironment env;
    env.StartSystemBus();
    env.StartSessionBus();
    MockPeer logind = env.StartLogind();
    logind.AddMethod(QString(), "Suspend", "b", "", "import time; time.sleep(3)");
    MockPeer gnome = StartSessionManager(env, kGnome);
    gnome.AddMethod(QString(), "Shutdown", "", "", "import time; time.sleep(3)");
    const QString state = env.SysfsRoot() + "/power/state";
    ASSERT_TRUE(WriteFile(state, ""));
    CLinuxPowerSession power(20000);

    // Stand by waits on logind and shut down on GNOME, so both kinds of peer are left in the
    // middle of an answer.
    for (PowerKind kind : {PowerKind::StandBy, PowerKind::ShutDown}) {
        SCOPED_TRACE(static_cast<int>(kind));
        std::optional<unsigned> result;
        // As in the program: the request runs inside the main loop, which an exit ends.
        QTimer::singleShot(0, [&] { result = power.Request(kind, false); });
        // The exit comes after 200 ms, well inside the three seconds of sleep and the limit of
        // 20000 ms, so neither an answer nor a time out can end the wait first.
        QTimer::singleShot(200, [] { QCoreApplication::quit(); });
        QCoreApplication::exec();
        // The value has been set by now: exec returns only after the slot that called Request has
        // finished. An empty optional would mean that the request never ran.
        EXPECT_EQ(result, std::optional<unsigned>(IPowerSession::kUnanswered));
    }
    EXPECT_EQ(ReadFile(state), QByteArray());
    // The lists are not cleared between the two rounds, so one entry in each shows that neither
    // round made a second call, such as a PowerOff after the unanswered Shutdown.
    EXPECT_EQ(logind.CallStrings(), Strings{"Suspend(true)"});
    EXPECT_EQ(gnome.CallStrings(), Strings{"Shutdown()"});
}

// LXQt declares its requests no-reply; its answer is awaited all the same, so that a
// refusal is seen, and leaving without an answer is how it takes one.
TEST(PowerWait, LxqtIsWaitedForAndMayLeaveWithoutAnswering) {
    TestEnvironment env;
    env.StartSystemBus();
    env.StartSessionBus();
    MockPeer logind = env.StartLogind();
    MockPeer lxqt = StartSessionManager(env, kLxqt);
    lxqt.AddMethod(QString(), "reboot", "", "",
                   "raise dbus.exceptions.DBusException('no', name='org.freedesktop.DBus.Error.AccessDenied')");
    // os._exit ends the mock's process at once, with no reply sent, so the caller learns only that
    // its peer has left the bus.
    lxqt.AddMethod(QString(), "powerOff", "", "", "import os; os._exit(0)");
    CLinuxPowerSession power;

    // The restart has to be asked first, because the powerOff call ends the LXQt mock and nobody
    // would be left to refuse anything.
    EXPECT_EQ(power.Request(PowerKind::Restart, false), 5u);
    EXPECT_EQ(power.Request(PowerKind::ShutDown, false), 0u);
    EXPECT_TRUE(logind.CallStrings().empty());
}

// The same departure that counts as success for LXQt gives logind's caller the code of a time out,
// since logind is expected to reply.
TEST(PowerWait, AnyOtherPeerLeavingWithoutAnswerIsNoAnswer) {
    TestEnvironment env;
    env.StartSystemBus();
    MockPeer logind = env.StartLogind();
    logind.AddMethod(QString(), "PowerOff", "b", "", "import os; os._exit(0)");

    EXPECT_EQ(CLinuxPowerSession().Request(PowerKind::ShutDown, true), 1460u);
}

}  // namespace
