#pragma once

// GNOME's settings in GIO's keyfile backend below a test's own configuration folder, with
// the system's schemas, read and written with the gsettings tool.

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include "harness/TestEnvironment.h"

namespace quillmere::test {

// A program's standard output; fails the test when it does not end well.
inline QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct GnomeSettingsWorld {
    GnomeSettingsWorld() {
        env.SetVariable("GSETTINGS_BACKEND", QStringLiteral("keyfile"));
        env.SetVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
        env.UnsetVariable("GSETTINGS_SCHEMA_DIR");
    }
    // The value as gsettings prints it ('manual', ['a', 'b']).
    QString Get(const QString& schema, const QString& key) const {
        return RunTool(QStringLiteral("gsettings"), {QStringLiteral("get"), schema, key}).trimmed();
    }
    void Set(const QString& schema, const QString& key, const QString& value) const {
        RunTool(QStringLiteral("gsettings"), {QStringLiteral("set"), schema, key, value});
    }

    TestEnvironment env;
};

}  // namespace quillmere::test
