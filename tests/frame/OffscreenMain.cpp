// The placement tests run on the offscreen platform in a private HOME and XDG tree, with
// bus addresses that lead nowhere, so nothing reaches the user's desktop or buses. The
// platform gets two screens, the primary one and a second one to its left, and no
// window frames, so that a window's client area lands exactly where it is put.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

void UsePrivateEnvironment(const QString& root) {
    const char* folders[][2] = {{"HOME", "home"},
                                {"XDG_CONFIG_HOME", "config"},
                                {"XDG_DATA_HOME", "data"},
                                {"XDG_CACHE_HOME", "cache"},
                                {"XDG_RUNTIME_DIR", "runtime"}};
    for (const auto& [variable, name] : folders) {
        const QString folder = root + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(variable, folder.toLocal8Bit());
    }
    const QByteArray nowhere = "unix:path=" + root.toLocal8Bit() + "/no-bus";
    qputenv("DBUS_SESSION_BUS_ADDRESS", nowhere);
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", nowhere);
    const QString config = root + QStringLiteral("/offscreen.json");
    QFile file(config);
    if (file.open(QIODevice::WriteOnly)) {
        // The platform orders the screens by name and makes the first the primary one.
        file.write(R"({"windowFrameMargins": false, "screens": [
            {"name": "a-primary", "x": 0, "y": 0, "width": 1024, "height": 768},
            {"name": "b-left", "x": -800, "y": 100, "width": 800, "height": 600}]})");
        file.close();
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir root;
    if (!root.isValid())
        return 2;
    UsePrivateEnvironment(root.path());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
