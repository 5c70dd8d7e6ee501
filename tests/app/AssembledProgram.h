#pragma once

// The test programs that run the program as the application object assembles it, over the
// platform's real services in the private environment: their main makes the application
// object itself, as a start in the tray that leaves the tip of the day away, and the tests
// start the program once, on the first use of the main window. The test never runs the
// message loop, so nothing of the start-up's last steps runs either.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/SchedulerApp.h"
#include "frame/MainFrame.h"
#include "shared/PrivateEnvironment.h"

namespace quillmere::test {

// The program started once, for every test; null when the start failed.
inline CMainFrame* StartedFrame() {
    auto& app = *static_cast<CSchedulerApp*>(QCoreApplication::instance());
    static const bool started = app.Startup();
    return started ? app.MainFrame() : nullptr;
}

// Makes the application object and runs the tests; made runs first, once the object exists.
// The platform and its environment are the caller's to set beforehand.
inline int RunTestsInAssembledProgram(const PrivateEnvironment& environment, int argc, char** argv,
                                      const std::function<void()>& made = {}) {
    const std::filesystem::path config = std::filesystem::path(environment.Root()) / "config" / "Quillmere";
    std::filesystem::create_directories(config);
    std::ofstream(config / "Quillmere.conf") << "[Tip]\nStartUp=1\n";
    int appArgc = 2;
    char program[] = "quillmere";
    char silent[] = ":silent";
    char* appArgv[] = {program, silent, nullptr};
    CSchedulerApp app(appArgc, appArgv);
    if (made)
        made();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

}  // namespace quillmere::test
