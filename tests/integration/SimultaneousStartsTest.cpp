#include <gtest/gtest.h>

#include <QFileInfo>
#include <csignal>
#include <iostream>
#include <vector>

#include "ProgramUnderTest.h"

using namespace quillmere::test;

// Twenty first starts at once, each with a code that runs without a countdown: one of
// them becomes the running copy, every other hands its code to it and ends with 0 once it
// has been carried out, and every request reaches logind exactly once.
TEST(SimultaneousStarts, TwentyFirstStartsLeaveOneCopyAndServeEveryCode) {
    TestEnvironment env;
    ProgramUnderTest program(env);
    MockPeer logind = env.StartLogind();

    constexpr int kStarts = 20;
    std::vector<ChildProcess*> starts;
    for (int i = 0; i < kStarts; ++i)
        starts.push_back(&program.Start({QStringLiteral("1010")}));

    // Each stand-by asks logind whether it may first; the Suspend calls are what counts.
    ASSERT_TRUE(ProgramUnderTest::WaitFor(
        [&] { return logind.CallStrings("Suspend").size() >= static_cast<std::size_t>(kStarts); }, 60000))
        << program.Log();
    // The starts that handed their code over end once it has been served; the one copy
    // left running is the one that serves them.
    ASSERT_TRUE(ProgramUnderTest::WaitFor(
        [&] {
            int running = 0;
            for (ChildProcess* start : starts)
                running += start->IsRunning() ? 1 : 0;
            return running <= 1;
        },
        60000));
    std::vector<ChildProcess*> running;
    int exitedZero = 0;
    for (ChildProcess* start : starts) {
        if (start->IsRunning()) {
            running.push_back(start);
            continue;
        }
        const auto exit = start->WaitForExit(1000);
        exitedZero += exit == 0 ? 1 : 0;
        EXPECT_EQ(exit, 0) << start->LogText().toStdString();
    }
    ASSERT_EQ(running.size(), 1u) << program.Log();
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    EXPECT_TRUE(QFileInfo(runtime + QStringLiteral("/Quillmere.socket")).exists());
    EXPECT_TRUE(QFileInfo(runtime + QStringLiteral("/Quillmere.lock")).exists());
    EXPECT_EQ(program.CountLogLines("Quillmere Starting..."), 1) << program.Log();
    const int suspends = static_cast<int>(logind.CallStrings("Suspend").size());
    EXPECT_EQ(logind.CallStrings("Suspend"), std::vector<std::string>(kStarts, "Suspend(true)"));
    EXPECT_EQ(program.CountLogLines("Action\tStand By Computer\tCompleted"), kStarts) << program.Log();

    // The running copy ends as cleanly as the others.
    ::kill(running.front()->Pid(), SIGTERM);
    const auto last = running.front()->WaitForExit(10000);
    exitedZero += last == 0 ? 1 : 0;
    EXPECT_EQ(last, 0);
    std::cout << "figure: " << kStarts << " simultaneous starts with code 1010: " << running.size()
              << " running copy left, " << exitedZero << " of " << kStarts << " exited 0, " << suspends
              << " logind Suspend calls" << std::endl;
}
