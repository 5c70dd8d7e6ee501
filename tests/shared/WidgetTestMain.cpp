// Widget tests run on the offscreen platform in an environment of their own: private
// HOME and XDG folders, and bus addresses that lead nowhere, so nothing reaches the
// user's desktop, settings or buses.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

std::string MakeTempRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillmere-gui-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return std::string();
    return pattern;
}

void UsePrivateEnvironment(const std::string& root) {
    const char* folders[][2] = {{"HOME", "home"},
                                {"XDG_CONFIG_HOME", "config"},
                                {"XDG_DATA_HOME", "data"},
                                {"XDG_CACHE_HOME", "cache"},
                                {"XDG_RUNTIME_DIR", "runtime"}};
    for (const auto& [variable, name] : folders) {
        const std::filesystem::path folder = std::filesystem::path(root) / name;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
        ::setenv(variable, folder.c_str(), 1);
    }
    const std::string nowhere = "unix:path=" + root + "/no-bus";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", nowhere.c_str(), 1);
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", nowhere.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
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
    const std::string root = MakeTempRoot();
    if (root.empty())
        return 2;
    UsePrivateEnvironment(root);

    int result = 0;
    {
        g_standardHandler = qInstallMessageHandler(QuietOffscreen);
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    std::error_code error;
    std::filesystem::remove_all(root, error);
    return result;
}
