// The proxy toggle of the real engine with the switch the platform picks: GNOME's
// settings through GIO in the keyfile backend (read back with the gsettings tool), and
// KDE's kioslaverc. Each toggle runs in a peer process (ProxyPeer.cpp).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QProcess>

#include "GnomeSettingsWorld.h"
#include "harness/TestEnvironment.h"
#include "platform/linux/DBusSignalRelay.h"
#include "platform/linux/GioProxySettings.h"
#include "platform/linux/LinuxProxySettings.h"

using namespace quillmere;
using quillmere::test::RunTool;
using quillmere::test::TestEnvironment;
using Strings = std::vector<std::string>;

namespace {

// Each toggle expects this line first, then exactly one message line with the outcome.
const std::string kConfirm = "confirm Toggle Use Proxy";
// The screen's lines: caption, icon (64 information, 16 error), text.
const std::string kUsing = "message Quillmere 64 Internet Explorer is using Proxy Now.";
const std::string kNotUsing = "message Quillmere 64 Internet Explorer is not using Proxy Now.";
const std::string kReadFailed = "message Quillmere 16 Failed to Read Proxy Connection Details";

// Runs the peer once and returns its output lines in order. The peer picks its proxy switch from
// its environment, so a test sets its variables and files before this call. SkipEmptyParts drops
// the empty piece after the last newline: "a\nb\n" gives two lines, not three.
Strings Toggle() {
    Strings events;
    for (const QString& line : RunTool(QStringLiteral(QUILLMERE_PROXY_PEER), {}).split('\n', Qt::SkipEmptyParts))
        events.push_back(line.toStdString());
    return events;
}

using GnomeWorld = quillmere::test::GnomeSettingsWorld;

struct GnomeCase {
    // Written without quotes, since it also names the test case and gtest allows no quotes there;
    // "after" has them because it is compared with the text gsettings prints.
    const char* before;
    std::string message;
    const char* after;
};

// The plain TESTs named GnomeProxy below don't use this fixture. They don't clash with it, as the
// parameterised suite registers as Modes/GnomeProxy.
class GnomeProxy : public ::testing::TestWithParam<GnomeCase> {};

TEST_P(GnomeProxy, ToggleWritesTheOtherModeAndSaysWhichIsInUse) {
    const GnomeCase& c = GetParam();
    GnomeWorld world;
    world.Set("org.gnome.system.proxy", "mode", QLatin1String(c.before));
    world.Set("org.gnome.system.proxy.http", "host", QStringLiteral("'proxy.example'"));

    EXPECT_EQ(Toggle(), (Strings{kConfirm, c.message}));
    EXPECT_EQ(world.Get("org.gnome.system.proxy", "mode"), QLatin1String(c.after));
    // Only the switch: the server stays as the user set it.
    EXPECT_EQ(world.Get("org.gnome.system.proxy.http", "host"), QStringLiteral("'proxy.example'"));
}

INSTANTIATE_TEST_SUITE_P(Modes, GnomeProxy,
                         ::testing::Values(GnomeCase{"none", kUsing, "'manual'"},
                                           // A configuration script is no proxy of its own.
                                           GnomeCase{"auto", kUsing, "'manual'"},
                                           GnomeCase{"manual", kNotUsing, "'none'"}),
                         [](const auto& info) { return std::string(info.param.before); });

TEST(GnomeProxy, WithoutTheSchemaNothingIsReadOrWritten) {
    GnomeWorld world;
    // With XDG_DATA_DIRS replaced by this empty folder, the peer finds no proxy schema. That has
    // to end in the read failure message, not in a mode taken as off.
    const QString empty = world.env.Root() + QStringLiteral("/no-schemas");
    QDir().mkpath(empty);
    world.env.SetVariable("XDG_DATA_DIRS", empty);

    EXPECT_EQ(Toggle(), (Strings{kConfirm, kReadFailed}));
    EXPECT_FALSE(QFile::exists(world.env.ConfigHome() + QStringLiteral("/glib-2.0/settings/keyfile")));
}

// GNOME's settings come from the GIO module: without it (gone, or not a library) they read
// and write as settings without their schema do, and the schema's world is never touched.
TEST(GnomeProxy, WithoutTheModuleNothingIsReadOrWritten) {
    GnomeWorld world;
    QFile broken(world.env.Root() + QStringLiteral("/broken.so"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(4096, 'x'));
    broken.close();
    // The first path names a file that is never made; the second exists but holds 4096 'x' bytes,
    // so it can't load as a library. The settings object is made in this process because the peer
    // takes no module path.
    for (const QString& module : {world.env.Root() + QStringLiteral("/quillmere_gio.so"), broken.fileName()}) {
        SCOPED_TRACE(module.toStdString());
        CGioProxySettings settings(module);
        EXPECT_EQ(settings.ReadFlags(), std::nullopt);
        EXPECT_FALSE(settings.WriteFlags(IProxySettings::kProxy));
        // It has no result to check; it only has to return without a module behind it.
        settings.NotifyChanged();
        EXPECT_FALSE(settings.Refresh());
    }
    EXPECT_FALSE(QFile::exists(world.env.ConfigHome() + QStringLiteral("/glib-2.0/settings/keyfile")));
}

TEST(ProxyChoice, KdeIsTakenWhereTheDesktopListNamesIt) {
    // A desktop counts only as a whole entry of the colon-separated list: "ubuntu:KDE" has one,
    // while "KDE-like" merely begins with the letters.
    EXPECT_TRUE(IsKdeDesktop(QStringLiteral("KDE")));
    EXPECT_TRUE(IsKdeDesktop(QStringLiteral("ubuntu:KDE")));
    EXPECT_FALSE(IsKdeDesktop(QStringLiteral("GNOME")));
    EXPECT_FALSE(IsKdeDesktop(QStringLiteral("KDE-like")));
    EXPECT_FALSE(IsKdeDesktop(QString()));
}

// KDE's kioslaverc before and after one toggle; before null: no file.
struct KdeCase {
    const char* name;
    const char* before;
    std::string message;
    const char* after;
};

// A missing file, group or key counts as no proxy, so the toggle writes ProxyType=1. Types 1 and 4
// count as in use and become 0; type 2 becomes 1. The whole file is compared, so other groups,
// comments and blank lines must come through unchanged.
const std::vector<KdeCase> kKdeCases = {
    {"NoFile", nullptr, kUsing, "[Proxy Settings]\nProxyType=1\n"},
    {"ManualToNone",
     "[Cache]\nMaxCacheSize=5120\n\n[Proxy Settings]\nProxyType=1\nhttpProxy=http://proxy.example 3128\n", kNotUsing,
     "[Cache]\nMaxCacheSize=5120\n\n[Proxy Settings]\nProxyType=0\nhttpProxy=http://proxy.example 3128\n"},
    // A configuration script, and the environment's variables, with spaces around '='.
    {"ScriptToManual", "[Proxy Settings]\nProxyType = 2\n", kUsing, "[Proxy Settings]\nProxyType=1\n"},
    {"EnvironmentToNone", "[Proxy Settings]\nProxyType=4\n", kNotUsing, "[Proxy Settings]\nProxyType=0\n"},
    // A new key goes into its group, not into the next one.
    {"KeyMissing", "[Proxy Settings]\nhttpProxy=http://proxy.example 3128\n\n[Cookie Policy]\nCookies=true\n", kUsing,
     "[Proxy Settings]\nhttpProxy=http://proxy.example 3128\nProxyType=1\n\n[Cookie Policy]\nCookies=true\n"},
    {"OtherGroupsOnly", "# kept\n[Cache]\nMaxCacheSize=5120\n", kUsing,
     "# kept\n[Cache]\nMaxCacheSize=5120\n\n[Proxy Settings]\nProxyType=1\n"},
};

class KdeProxy : public ::testing::TestWithParam<KdeCase> {};

TEST_P(KdeProxy, ToggleEditsOnlyProxyTypeAndTellsKio) {
    const KdeCase& c = GetParam();
    TestEnvironment env;
    env.StartSessionBus();
    env.SetVariable("XDG_CURRENT_DESKTOP", QStringLiteral("KDE"));
    const QString file = env.ConfigHome() + QStringLiteral("/kioslaverc");
    // The file closes at the end of this block, so its text is on disk before the peer reads it.
    if (c.before) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.before);
    }
    QDBusConnection bus = QDBusConnection::connectToBus(env.SessionBusAddress(), QStringLiteral("kio-listener"));
    int reparses = 0;
    CDBusSignalRelay relay([&](const QDBusMessage& message) {
        // Only a signal carrying exactly one empty string is counted; with other arguments the
        // count stays 0 and the test fails.
        if (message.arguments() == QVariantList{QString()})
            ++reparses;
    });
    // Subscribed before the toggle, because D-Bus doesn't keep signals for late listeners. The
    // empty service name accepts any sender, as the peer's bus name isn't known here.
    ASSERT_TRUE(bus.connect(QString(), QStringLiteral("/KIO/Scheduler"), QStringLiteral("org.kde.KIO.Scheduler"),
                            QStringLiteral("reparseSlaveConfiguration"), &relay, SLOT(Receive(QDBusMessage))));

    EXPECT_EQ(Toggle(), (Strings{kConfirm, c.message}));
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll().toStdString(), c.after);
    // The signal is delivered through this process's event loop, so the loop has to run. It stops
    // at the first signal or after five seconds.
    const QDeadlineTimer deadline(5000);
    while (reparses == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(reparses, 1);
    // The local copy lets go first: Qt closes a named connection only once no QDBusConnection
    // object refers to it.
    bus = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(QStringLiteral("kio-listener"));
}

INSTANTIATE_TEST_SUITE_P(Files, KdeProxy, ::testing::ValuesIn(kKdeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder stands where the file belongs, so opening it fails even for root, which permission bits
// wouldn't stop. Unlike a missing file, this must not pass for "no proxy".
TEST(KdeProxy, AnUnreadableFileIsAReadFailure) {
    TestEnvironment env;
    env.SetVariable("XDG_CURRENT_DESKTOP", QStringLiteral("KDE"));
    QDir().mkpath(env.ConfigHome() + QStringLiteral("/kioslaverc"));

    EXPECT_EQ(Toggle(), (Strings{kConfirm, kReadFailed}));
}

}  // namespace
