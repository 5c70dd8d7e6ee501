// The harness itself: what it sets up, that it stops what it started even when a test
// throws, and that it fails clearly.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>

#include "harness/TestEnvironment.h"
#include "harness/WaylandTestClient.h"

using quillmere::test::MockPeer;
using quillmere::test::TestEnvironment;

namespace {

// A process counts as gone once it is a zombie: its new parent reaps it in its own time.
bool Running(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const int end = text.lastIndexOf(')');
    return end > 0 && end + 2 < text.size() && text.at(end + 2) != 'Z';
}

// SIGKILL takes effect a moment after kill() returns.
bool GoneSoon(pid_t pid) {
    for (int i = 0; i < 200 && Running(pid); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !Running(pid);
}

QString Env(const char* name) { return qEnvironmentVariable(name); }

TEST(Harness, EnvironmentIsPrivateAndRestoredAfterwards) {
    qputenv("DISPLAY", ":4242");
    qunsetenv("QUILLMERE_SYSFS_ROOT");
    const QString home = Env("HOME");
    {
        TestEnvironment env;
        env.SetVariable("XDG_SESSION_ID", "c1");

        EXPECT_EQ(Env("HOME"), env.Home());
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "TMPDIR",
                                 "QUILLMERE_SYSFS_ROOT"}) {
            EXPECT_TRUE(Env(name).startsWith(env.Root() + "/")) << name << "=" << Env(name).toStdString();
            EXPECT_TRUE(QDir(Env(name)).exists()) << name;
        }
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(env.RuntimeDir()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_FALSE(qEnvironmentVariableIsSet("DISPLAY"));

        // Before the buses are started, the machine's real ones are out of reach.
        for (const char* name : {"DBUS_SYSTEM_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS"}) {
            QDBusConnection bus = QDBusConnection::connectToBus(Env(name), QStringLiteral("harness-dead"));
            EXPECT_FALSE(bus.isConnected()) << name;
            QDBusConnection::disconnectFromBus(QStringLiteral("harness-dead"));
        }
    }
    EXPECT_EQ(Env("HOME"), home);
    EXPECT_EQ(Env("DISPLAY"), QStringLiteral(":4242"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("QUILLMERE_SYSFS_ROOT"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_SESSION_ID"));
    qunsetenv("DISPLAY");
}

TEST(Harness, EverythingStartedEndsWithTheEnvironmentEvenWhenATestThrows) {
    std::vector<pid_t> pids;
    QString root;
    QString straggler;
    try {
        TestEnvironment env;
        root = env.Root();
        env.StartXvfb();
        env.StartSystemBus();
        env.StartSessionBus();
        env.StartLogind();
        env.StartSessionObject("org.example.Thing", "/Thing", "org.example.Thing");
        // A grandchild in the same process group must go too.
        straggler = env.Root() + "/straggler.pid";
        quillmere::test::ChildProcess& shell =
            env.StartProcess({"sh", "-c", "sleep 60 & echo $! > " + straggler + "; wait"});
        for (int i = 0; i < 200 && !QFile::exists(straggler); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pids.push_back(shell.Pid());
        QFile file(straggler);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        pids.push_back(static_cast<pid_t>(file.readAll().trimmed().toInt()));

        EXPECT_TRUE(Env("DISPLAY").startsWith(':'));
        EXPECT_EQ(Env("DISPLAY"), env.Display());
        quillmere::test::ChildProcess& probe = env.StartProcess({"xdotool", "getdisplaygeometry"});
        EXPECT_EQ(probe.WaitForExit(10000), std::optional<int>(0)) << probe.LogText().toStdString();
        EXPECT_TRUE(probe.LogText().startsWith("1280 1024")) << probe.LogText().toStdString();
        EXPECT_EQ(Env("DBUS_SYSTEM_BUS_ADDRESS"), env.SystemBusAddress());
        EXPECT_EQ(Env("DBUS_SESSION_BUS_ADDRESS"), env.SessionBusAddress());
        throw std::runtime_error("the test failed");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "the test failed");
    }
    for (pid_t pid : pids)
        EXPECT_TRUE(GoneSoon(pid)) << pid;
    EXPECT_FALSE(QDir(root).exists());
}

// A headless sway that a Wayland client finds through the environment, stopped with it.
TEST(Harness, SwayRunsHeadlessForTheTestAndEndsWithIt) {
    pid_t pid = 0;
    {
        TestEnvironment env;
        // A test's own lines come after the harness's.
        quillmere::test::SwayCompositor& sway = env.StartSway("output HEADLESS-1 scale 2\n");
        pid = sway.Process().Pid();
        EXPECT_EQ(env.Sway(), &sway);
        EXPECT_EQ(Env("WAYLAND_DISPLAY"), sway.Socket());
        EXPECT_TRUE(sway.Socket().startsWith(env.Root() + "/")) << sway.Socket().toStdString();
        EXPECT_EQ(Env("SWAYSOCK"), sway.IpcSocket());
        EXPECT_FALSE(qEnvironmentVariableIsSet("DISPLAY"));
        EXPECT_EQ(sway.OutputsPowered(), (std::map<QString, bool>{{"HEADLESS-1", true}}));
        EXPECT_EQ(sway.Query("get_outputs")[0]["scale"].toDouble(), 2.0);
        EXPECT_TRUE(sway.AppIds().isEmpty());
        // The plain tool finds it as in a sway session.
        quillmere::test::ChildProcess& version = env.StartProcess({"swaymsg", "-t", "get_version"});
        EXPECT_EQ(version.WaitForExit(10000), std::optional<int>(0)) << version.LogText().toStdString();
        EXPECT_THROW(env.StartSway(), std::runtime_error);
    }
    EXPECT_TRUE(GoneSoon(pid));
    EXPECT_FALSE(qEnvironmentVariableIsSet("WAYLAND_DISPLAY"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("SWAYSOCK"));
}

// The Wayland test client's windows appear under their app ids and record a close request
// (sway's kill is xdg_toplevel.close for them) without closing.
TEST(Harness, WaylandTestClientShowsItsWindowsAndRecordsCloseRequests) {
    TestEnvironment env;
    quillmere::test::SwayCompositor& sway = env.StartSway();
    quillmere::test::WaylandTestClient client(env, {"browser:firefox", "dialog:firefox:t", "term:foot"});
    QStringList appIds = sway.AppIds();
    appIds.sort();
    EXPECT_EQ(appIds, (QStringList{"firefox", "firefox", "foot"}));
    sway.Message({"[app_id=foot]", "kill"});
    EXPECT_EQ(client.WaitForCloses({"term"}), std::set<std::string>{"term"});
    EXPECT_TRUE(sway.AppIds().contains("foot"));
    EXPECT_TRUE(client.Process().IsRunning());
}

TEST(Harness, MockCallsReadBackAsText) {
    TestEnvironment env;
    env.StartSessionBus();
    MockPeer peer = env.StartSessionObject("org.example.Thing", "/Thing", "org.example.Thing");
    peer.AddMethod(QString(), "Take", "sbuio", "", "");
    peer.AddMethod(QString(), "Answer", "", "s", "ret = 'forty-two'");

    QDBusConnection bus = QDBusConnection::connectToBus(env.SessionBusAddress(), QStringLiteral("harness-client"));
    QDBusMessage take = QDBusMessage::createMethodCall("org.example.Thing", "/Thing", "org.example.Thing", "Take");
    take << QString("text") << true << 7u << -3 << QVariant::fromValue(QDBusObjectPath("/a/b"));
    EXPECT_EQ(bus.call(take).type(), QDBusMessage::ReplyMessage);
    const QDBusMessage answer =
        bus.call(QDBusMessage::createMethodCall("org.example.Thing", "/Thing", "org.example.Thing", "Answer"));
    ASSERT_EQ(answer.type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(answer.arguments().value(0).toString(), QStringLiteral("forty-two"));
    QDBusConnection::disconnectFromBus(QStringLiteral("harness-client"));

    EXPECT_EQ(peer.CallStrings(), (std::vector<std::string>{"Take(text, true, 7, -3, /a/b)", "Answer()"}));
    EXPECT_EQ(peer.CallStrings("Answer"), std::vector<std::string>{"Answer()"});
    peer.ClearCalls();
    EXPECT_TRUE(peer.Calls().empty());
}

TEST(Harness, MissingToolsAndBrokenPeersFailClearly) {
    TestEnvironment env;
    try {
        env.StartProcess({"quillmere-no-such-tool"});
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("quillmere-no-such-tool is not installed"), std::string::npos) << e.what();
    }

    // A mock before its bus.
    EXPECT_THROW(env.StartLogind(), std::runtime_error);

    // A template that does not exist: the error carries dbusmock's own words.
    env.StartSystemBus();
    try {
        env.StartTemplate(TestEnvironment::Bus::System, "no_such_template", "org.example.None", "/", "org.example");
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("no_such_template"), std::string::npos) << e.what();
    }

    // Xvfb off the PATH.
    env.SetVariable("PATH", env.Root());
    try {
        env.StartXvfb();
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Xvfb is not installed"), std::string::npos) << e.what();
    }
}

TEST(Harness, OnlyOneEnvironmentAtATime) {
    TestEnvironment env;
    EXPECT_THROW(TestEnvironment second, std::runtime_error);
    // The refused second one must not have touched the first one's variables.
    EXPECT_EQ(Env("HOME"), env.Home());
}

}  // namespace
