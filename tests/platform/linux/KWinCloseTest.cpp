// Closing the browsers through KDE's window manager: the script the program gives KWin,
// run in Qt's JavaScript engine (the engine KWin runs its scripts in) over windows as
// KWin's scripting API shows them; and the real engine with CX11WindowSystem and no X
// server, against a python-dbusmock KWin speaking its scripting interface.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QJSValue>

#include "DesktopEngine.h"
#include "engine/BrowserClasses.h"
#include "harness/TestEnvironment.h"
#include "platform/linux/KWinWindowCloser.h"
#include "platform/linux/X11WindowSystem.h"

using namespace quillmere;
using namespace quillmere::test;
using Labels = std::set<std::string>;
using Strings = std::vector<std::string>;

namespace {

// Windows as KWin's scripting shows them. Plasma 5 lists them with clientList() and gives
// class, name and desktop file name as byte arrays (an ArrayBuffer in JavaScript); Plasma
// 6 lists them with windowList() and gives strings.
const char* const kWindows = R"(
    function bytes(text) {
        var array = new Uint8Array(text.length);
        for (var i = 0; i < text.length; ++i)
            array[i] = text.charCodeAt(i);
        return array.buffer;
    }
    var closed = [];
    function win(label, resourceClass, resourceName, desktopFileName, transient) {
        return {resourceClass: resourceClass, resourceName: resourceName, desktopFileName: desktopFileName,
                transient: transient, closeWindow: function () { closed.push(label); }};
    }
    var windows = [
        win("firefox", "firefox", "firefox", "firefox", false),
        win("esr", bytes("firefox-esr"), bytes("firefox-esr"), bytes("firefox-esr"), false),
        win("flatpak", "org.mozilla.firefox", "org.mozilla.firefox", "org.mozilla.firefox", false),
        win("xwayland", bytes("Firefox"), bytes("Navigator"), "", false),
        win("ie", "IEFRAME", "iexplore", "", false),
        win("dialog", "firefox", "firefox", "firefox", true),
        win("konsole", bytes("konsole"), bytes("konsole"), bytes("org.kde.konsole"), false),
        win("nameless", undefined, null, "", false)
    ];
)";

Labels Closed(const QByteArray& script, const char* workspace) {
    QJSEngine engine;
    const QJSValue setUp = engine.evaluate(QLatin1String(kWindows) + QLatin1String(workspace));
    EXPECT_FALSE(setUp.isError()) << setUp.toString().toStdString();
    const QJSValue run = engine.evaluate(QString::fromUtf8(script));
    EXPECT_FALSE(run.isError()) << run.toString().toStdString() << " at line "
                                << run.property(QStringLiteral("lineNumber")).toInt();
    Labels closed;
    const QJSValue list = engine.globalObject().property(QStringLiteral("closed"));
    for (int i = 0; i < list.property(QStringLiteral("length")).toInt(); ++i)
        closed.insert(list.property(static_cast<quint32>(i)).toString().toStdString());
    return closed;
}

const char* const kPlasma5 = "var workspace = {clientList: function () { return windows; }};";
const char* const kPlasma6 = "var workspace = {windowList: function () { return windows; }};";

}  // namespace

// The same windows as the X11 path closes: any name the window goes by, in any case,
// pop-ups with an owner left alone.
TEST(KWinClose, TheScriptAsksTheBrowsersMainWindowsToClose) {
    const Labels browsers{"firefox", "esr", "flatpak", "xwayland", "ie"};
    for (const char* workspace : {kPlasma5, kPlasma6}) {
        SCOPED_TRACE(workspace);
        EXPECT_EQ(Closed(CKWinWindowCloser::Script(BrowserFrameClassNames(true)), workspace), browsers);
        EXPECT_EQ(Closed(CKWinWindowCloser::Script(BrowserFrameClassNames(false)), workspace), Labels{"ie"});
    }
}

namespace {

// KWin's scripting service: loadScript puts the script object at the path Plasma 5 (/0)
// or Plasma 6 (/Scripting/Script0) gives it, and keeps what it was handed in `seen` (the
// file's text and its mode) before the program removes it.
struct KWinPeer {
    KWinPeer(TestEnvironment& env, const QString& scriptPath, const QString& runCode)
        : scripting(env.StartSessionObject("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting")),
          script(scripting.BusAddress(), scripting.BusName(), scriptPath, QStringLiteral("org.kde.kwin.Script")),
          seen(env.Root() + QStringLiteral("/seen")) {
        scripting.AddMethod(QString(), "loadScript", "ss", "i",
                            QStringLiteral("import os, shutil\n"
                                           "shutil.copyfile(args[0], '%1.js')\n"
                                           "open('%1.mode', 'w').write(oct(os.stat(args[0]).st_mode & 0o777))\n"
                                           "self.AddObject('%2', 'org.kde.kwin.Script', {}, "
                                           "[('run', '', '', '''%3''')])\n"
                                           "ret = 0")
                                .arg(seen, scriptPath, runCode));
        scripting.AddMethod(QString(), "unloadScript", "s", "b", "ret = True");
    }
    QByteArray SeenScript() const {
        QFile file(seen + QStringLiteral(".js"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QByteArray SeenMode() const {
        QFile file(seen + QStringLiteral(".mode"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    MockPeer scripting;
    MockPeer script;
    QString seen;
};

}  // namespace

TEST(KWinClose, WithoutAnXServerKWinRunsTheProgramsScriptOnce) {
    for (const char* path : {"/0", "/Scripting/Script0"}) {
        SCOPED_TRACE(path);
        TestEnvironment env;
        env.StartSessionBus();
        KWinPeer kwin(env, QLatin1String(path), QString());
        CX11WindowSystem windows;
        FakeScreenSaver saver;
        DesktopEngine desktop(windows, saver);
        desktop.engine.confirmations = {true};

        EXPECT_EQ(desktop.engine.RunAction(15).outcome, ActionResult::Outcome::Done);

        const std::vector<MockCall> calls = kwin.scripting.Calls();
        ASSERT_EQ(calls.size(), 2u);
        ASSERT_EQ(calls[0].method, "loadScript");
        ASSERT_EQ(calls[0].args.size(), 2u);
        EXPECT_EQ(calls[1].ToString(), "unloadScript(" + calls[0].args[1] + ")");
        EXPECT_EQ(kwin.script.CallStrings(), Strings{"run()"});
        // In the user's private runtime folder, readable by the user alone, and gone after.
        const QString file = QString::fromStdString(calls[0].args[0]);
        EXPECT_EQ(QFileInfo(file).absolutePath(), QDir(env.RuntimeDir()).absolutePath());
        EXPECT_EQ(kwin.SeenMode(), "0o600");
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_EQ(Closed(kwin.SeenScript(), kPlasma5), (Labels{"firefox", "esr", "flatpak", "xwayland", "ie"}));
        EXPECT_EQ(desktop.LogMessages(), (Strings{"Action\tClose Firefox and Internet Explorer\tInitiated",
                                                  "Action\tClose Firefox and Internet Explorer\tCompleted"}));
    }
}

// KWin would not load the script, or could not run it: the closing is refused, with
// KWin's words where it gave any, and never logged Completed.
TEST(KWinClose, WhenKWinWillNotRunTheScriptTheActionSaysSo) {
    struct Case {
        const char* name;
        QString loadCode;  // empty: the peer's own, which loads it at /0
        QString runCode;
        Strings refusal;
    };
    const Case cases[] = {
        {"not loaded",
         "ret = -1",
         "",
         {"Last Action 15\tCould not be Initiated\tLast Error 31",
          "Last Action 15\tSystem Message\tKWin would not load the program's script."}},
        {"not run",
         "",
         "raise dbus.exceptions.DBusException('Could not open the script', name='org.kde.kwin.Scripting.FileError')",
         {"Last Action 15\tCould not be Initiated\tLast Error 31",
          "Last Action 15\tSystem Message\tCould not open the script"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEnvironment env;
        env.StartSessionBus();
        KWinPeer kwin(env, QStringLiteral("/0"), c.runCode);
        if (!c.loadCode.isEmpty())
            kwin.scripting.AddMethod(QString(), "loadScript", "ss", "i", c.loadCode);
        CX11WindowSystem windows;
        FakeScreenSaver saver;
        DesktopEngine desktop(windows, saver);
        desktop.engine.confirmations = {true};

        EXPECT_EQ(desktop.engine.RunAction(15).outcome, ActionResult::Outcome::Refused);

        Strings log{"Action\tClose Firefox and Internet Explorer\tInitiated"};
        log.insert(log.end(), c.refusal.begin(), c.refusal.end());
        EXPECT_EQ(desktop.LogMessages(), log);
        EXPECT_EQ(desktop.fakes.notifier.Bodies().size(), 1u);
        EXPECT_TRUE(QDir(env.RuntimeDir()).entryList({QStringLiteral("Quillmere-close-*")}, QDir::Files).isEmpty());
    }
}
