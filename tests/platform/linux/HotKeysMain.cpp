// The hot key tests run against a real X server: in the private environment, a private
// Xvfb, set up before the application connects. QUILLMERE_HOTKEY_PLATFORM names the Qt
// platform the program runs on: xcb, or offscreen with the display still there.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdio>
#include <exception>

#include "harness/TestEnvironment.h"
#include "shared/PrivateEnvironment.h"

int main(int argc, char** argv) {
    const quillmere::test::PrivateEnvironment privateEnvironment;
    if (!privateEnvironment.IsValid())
        return 2;
    ::testing::InitGoogleTest(&argc, argv);
    try {
        quillmere::test::TestEnvironment environment;
        environment.StartXvfb();
        environment.SetVariable("QT_QPA_PLATFORM", QStringLiteral(QUILLMERE_HOTKEY_PLATFORM));
        environment.UnsetVariable("QT_QPA_PLATFORMTHEME");
        int result = 0;
        {
            QGuiApplication app(argc, argv);
            result = RUN_ALL_TESTS();
        }
        return result;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "hot key tests: %s\n", error.what());
        return 1;
    }
}
