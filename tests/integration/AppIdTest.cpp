// The program's windows carry the name of its desktop entry, so that docks and the desktop
// tie them to their launcher and show its icon: the X11 class is the entry's
// StartupWMClass, the Wayland app id the entry's own name.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "ProgramUnderTest.h"

using namespace quillmere::test;

namespace {

QString EntryKey(const QString& key) {
    QFile entry(QStringLiteral(QUILLMERE_DESKTOP_ENTRY));
    if (!entry.open(QIODevice::ReadOnly))
        return QString();
    const QRegularExpression line(QStringLiteral("^%1=(.*)$").arg(key), QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(entry.readAll())).captured(1);
}

}  // namespace

TEST(AppId, TheX11ClassIsTheEntrysStartupWMClass) {
    TestEnvironment env;
    ProgramUnderTest program(env);
    ChildProcess& copy = program.StartAndWait({});
    QStringList windows;
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] { return !(windows = program.FindWindows("Quillmere")).isEmpty(); }))
        << copy.LogText().toStdString();
    const QString wmClass = ProgramUnderTest::Run({"xprop", "-id", windows.first(), "WM_CLASS"});
    const QRegularExpressionMatch parts =
        QRegularExpression(QStringLiteral("WM_CLASS\\(STRING\\) = \"([^\"]*)\", \"([^\"]*)\"")).match(wmClass);
    ASSERT_TRUE(parts.hasMatch()) << wmClass.toStdString();
    EXPECT_FALSE(EntryKey("StartupWMClass").isEmpty());
    EXPECT_EQ(parts.captured(2), EntryKey("StartupWMClass"));
}

TEST(AppId, OnWaylandTheAppIdIsTheEntrysName) {
    TestEnvironment env;
    ProgramUnderTest program(env, ProgramUnderTest::Screen::Wayland);
    ChildProcess& copy = program.StartAndWait({});
    const QString entryName = QFileInfo(QStringLiteral(QUILLMERE_DESKTOP_ENTRY)).completeBaseName();
    ASSERT_TRUE(env.Sway()->WaitForAppId(entryName)) << env.Sway()->AppIds().join(' ').toStdString() << "\n"
                                                     << copy.LogText().toStdString();
    // Natively on Wayland: there is no X server to fall back to.
    EXPECT_FALSE(qEnvironmentVariableIsSet("DISPLAY"));
    EXPECT_TRUE(copy.IsRunning());
}
