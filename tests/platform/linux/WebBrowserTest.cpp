// Launch Internet Explorer through the real engine and CQtDesktopServices: the desktop's
// default web browser starts, with no address. The browsers are test doubles in the
// test's own data folder.
//
// GIO reads the XDG folders once per process: this is the only test of its program that
// reaches GIO.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QThread>

#include "DesktopEngine.h"
#include "harness/TestEnvironment.h"
#include "platform/linux/QtDesktopServices.h"

using namespace quillmere;
using namespace quillmere::test;

namespace {

void WriteFile(const QString& path, const QByteArray& text, bool executable = false) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    if (executable)
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A browser that writes how many arguments it got, and each, to its own file.
void AddBrowser(const TestEnvironment& env, const QString& name) {
    const QString program = env.Root() + QStringLiteral("/bin/") + name;
    const QString record = env.Root() + QStringLiteral("/") + name + QStringLiteral(".started");
    WriteFile(program, ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record + "'\n").toUtf8(), true);
    WriteFile(env.DataHome() + QStringLiteral("/applications/") + name + QStringLiteral(".desktop"),
              ("[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + program +
               " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;text/html;\n")
                  .toUtf8());
}

QByteArray Started(const TestEnvironment& env, const QString& name, int timeoutMs) {
    QFile record(env.Root() + QStringLiteral("/") + name + QStringLiteral(".started"));
    for (int waited = 0; waited < timeoutMs && !record.exists(); waited += 50)
        QThread::msleep(50);
    if (!record.open(QIODevice::ReadOnly))
        return QByteArray();
    return record.readAll();
}

}  // namespace

TEST(WebBrowser, LaunchStartsTheDesktopsDefaultBrowserWithoutAnAddress) {
    TestEnvironment env;
    // Nothing of the machine's own applications or defaults.
    QDir().mkpath(env.Root() + QStringLiteral("/no-dirs"));
    env.SetVariable("XDG_DATA_DIRS", env.Root() + QStringLiteral("/no-dirs"));
    env.SetVariable("XDG_CONFIG_DIRS", env.Root() + QStringLiteral("/no-dirs"));
    AddBrowser(env, QStringLiteral("chosen-browser"));
    AddBrowser(env, QStringLiteral("other-browser"));
    WriteFile(env.ConfigHome() + QStringLiteral("/mimeapps.list"),
              "[Default Applications]\nx-scheme-handler/http=chosen-browser.desktop\n");
    FakeWindowSystem windows;
    FakeScreenSaver saver;
    CQtDesktopServices services;
    DesktopEngine desktop(windows, saver, &services);
    desktop.engine.confirmations = {false, true};

    // Cancelled: nothing starts.
    desktop.engine.LaunchInternetExplorer();
    EXPECT_EQ(Started(env, QStringLiteral("chosen-browser"), 500), QByteArray());

    desktop.engine.LaunchInternetExplorer();
    EXPECT_EQ(Started(env, QStringLiteral("chosen-browser"), 10000), QByteArray("0\n"));
    EXPECT_EQ(Started(env, QStringLiteral("other-browser"), 200), QByteArray());
    EXPECT_EQ(desktop.engine.events,
              (std::vector<std::string>{"confirm Launch Internet Explorer", "confirm Launch Internet Explorer"}));
    EXPECT_TRUE(desktop.LogMessages().empty());
}
