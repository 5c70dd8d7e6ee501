// The tray tests run against a real X server: in the private environment, a private Xvfb
// and a private session bus (so Qt finds no StatusNotifier host and embeds the icon the
// XEmbed way), set up before QApplication connects to the display. Each test starts its own trayer as the tray host.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <exception>

#include "harness/TestEnvironment.h"
#include "shared/PrivateEnvironment.h"

namespace quillmere::test {
TestEnvironment* g_environment = nullptr;
}  // namespace quillmere::test

int main(int argc, char** argv) {
    const quillmere::test::PrivateEnvironment privateEnvironment;
    if (!privateEnvironment.IsValid())
        return 2;
    ::testing::InitGoogleTest(&argc, argv);
    try {
        quillmere::test::TestEnvironment environment;
        environment.StartXvfb();
        environment.StartSessionBus();
        environment.SetVariable("QT_QPA_PLATFORM", "xcb");
        environment.UnsetVariable("QT_QPA_PLATFORMTHEME");
        environment.SetVariable("NO_AT_BRIDGE", "1");
        quillmere::test::g_environment = &environment;
        int result = 0;
        {
            QApplication app(argc, argv);
            result = RUN_ALL_TESTS();
        }
        quillmere::test::g_environment = nullptr;
        return result;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tray tests: %s\n", error.what());
        return 1;
    }
}
