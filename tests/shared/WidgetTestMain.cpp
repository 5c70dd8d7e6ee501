// Widget tests run on the offscreen platform in the private environment. The platform
// gets two screens, the primary one and a second one to its left, and no window frames,
// so that a window's client area lands exactly where it is put.

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <string>

#include "shared/PrivateEnvironment.h"

namespace {

using quillmere::test::PrivateEnvironment;

bool UseOffscreenPlatform(const PrivateEnvironment& environment) {
    const std::string config = (std::filesystem::path(environment.Root()) / "offscreen.json").string();
    std::ofstream file(config, std::ios::binary | std::ios::trunc);
    // The platform orders the screens by name and makes the first the primary one.
    file << R"({"windowFrameMargins": false, "screens": [
        {"name": "a-primary", "x": 0, "y": 0, "width": 1024, "height": 768},
        {"name": "b-left", "x": -800, "y": 100, "width": 800, "height": 600}]})";
    file.close();
    if (!file)
        return false;
    PrivateEnvironment::Set("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
    PrivateEnvironment::Unset("DISPLAY");
    PrivateEnvironment::Unset("WAYLAND_DISPLAY");
    return true;
}

// The offscreen platform cannot raise windows or pass size hints and says so for every
// dialog; the rest of Qt's messages stay visible.
QtMessageHandler g_standardHandler = nullptr;

void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    g_standardHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    const PrivateEnvironment environment;
    if (!environment.IsValid() || !UseOffscreenPlatform(environment))
        return 2;
    int result = 0;
    {
        g_standardHandler = qInstallMessageHandler(QuietOffscreen);
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
