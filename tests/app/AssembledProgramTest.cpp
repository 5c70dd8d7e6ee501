// The program as the application object assembles it, over the platform's real services
// in the private environment, on the offscreen platform. The main below makes the
// application object itself, before any test runs.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/SchedulerApp.h"
#include "frame/MainFrame.h"
#include "shared/CommandVocabulary.h"
#include "shared/PrivateEnvironment.h"

using namespace quillmere;
using namespace quillmere::test;

namespace {

CSchedulerApp& App() { return *static_cast<CSchedulerApp*>(QCoreApplication::instance()); }

}  // namespace

TEST(AssembledProgram, NoCommandOfTheVocabularyIsGreyedForWantOfAHandler) {
    ASSERT_TRUE(App().Startup());
    const CMainFrame* frame = App().MainFrame();
    ASSERT_NE(frame, nullptr);
    for (const VocabularyEntry& entry : kVocabulary) {
        if (entry.id == 0)
            continue;
        EXPECT_NE(frame->CommandAction(entry.id), nullptr) << entry.id << " " << entry.text;
        EXPECT_TRUE(frame->HasCommandHandler(entry.id)) << entry.id << " " << entry.text;
    }
}

int main(int argc, char** argv) {
    const PrivateEnvironment environment;
    if (!environment.IsValid())
        return 2;
    PrivateEnvironment::Set("QT_QPA_PLATFORM", "offscreen");
    PrivateEnvironment::Unset("DISPLAY");
    PrivateEnvironment::Unset("WAYLAND_DISPLAY");
    // A start in the tray that leaves the tip of the day away; the test never runs the
    // message loop, so nothing of the start-up's last steps runs either.
    const std::filesystem::path config = std::filesystem::path(environment.Root()) / "config" / "Quillmere";
    std::filesystem::create_directories(config);
    std::ofstream(config / "Quillmere.conf") << "[Tip]\nStartUp=1\n";
    int appArgc = 2;
    char program[] = "quillmere";
    char silent[] = ":silent";
    char* appArgv[] = {program, silent, nullptr};
    int result = 0;
    {
        CSchedulerApp app(appArgc, appArgv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
