// The factory, and the smaller services: keyboard locks, sound, the console watcher.

#include <gtest/gtest.h>

#include "platform/PlatformServices.h"
#include "platform/windows/ConsoleTerminationWatcher.h"
#include "platform/windows/WindowsKeyboardLocks.h"
#include "platform/windows/WindowsSoundPlayer.h"

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace quillmere;

namespace {

// Runs the thread's messages until done says so or a bounded while has passed.
template <typename Done>
bool PumpUntil(Done done) {
    for (int i = 0; i < 1000 && !done(); ++i) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        if (!done())
            Sleep(10);
    }
    return done();
}

}  // namespace

TEST(WindowsPlatformServices, TheFactoriesFillEveryService) {
    const auto services = CreatePlatformServices();
    ASSERT_TRUE(services);
    EXPECT_TRUE(services->clock && services->dateTime && services->paths && services->store && services->power &&
                services->desktop && services->errors && services->keyboardLocks && services->sound &&
                services->files && services->wakeTimers && services->powerStatus && services->windows &&
                services->screenSaver && services->proxy && services->dialUp && services->launchers &&
                services->hotKeys && services->installedSoftware && services->systemSettings && services->instance &&
                services->termination);
    EXPECT_EQ(services->paths->Separator(), '\\');

    const auto handOff = CreateHandOffServices();
    ASSERT_TRUE(handOff);
    EXPECT_TRUE(handOff->paths && handOff->clock && handOff->dateTime && handOff->channel);
}

TEST(WindowsKeyboardLocks, ReadsEachToggleOfTheThreadsKeyboardState) {
    BYTE saved[256];
    ASSERT_TRUE(GetKeyboardState(saved));
    const CWindowsKeyboardLocks locks;
    for (int bits = 0; bits < 8; ++bits) {
        BYTE state[256] = {};
        state[VK_CAPITAL] = bits & 1 ? 1 : 0;
        state[VK_NUMLOCK] = bits & 2 ? 1 : 0;
        state[VK_SCROLL] = bits & 4 ? 1 : 0;
        // A key held down without its toggle is not a lock that is on.
        state[VK_SHIFT] = 0x80;
        ASSERT_TRUE(SetKeyboardState(state));
        const IKeyboardLocks::State read = locks.Read();
        EXPECT_EQ(read.caps, (bits & 1) != 0) << bits;
        EXPECT_EQ(read.num, (bits & 2) != 0) << bits;
        EXPECT_EQ(read.scroll, (bits & 4) != 0) << bits;
    }
    SetKeyboardState(saved);
}

TEST(WindowsSoundPlayer, AFileThatCannotBePlayedIsSilentAndReturns) {
    CWindowsSoundPlayer player;
    player.PlayFileAsync("");
    player.PlayFileAsync("C:\\no such folder\\no such sound.wav");
    player.PlayFileAsync("C:\\windows\\system32\\kernel32.dll");
}

TEST(ConsoleTerminationWatcher, AConsoleEventRunsTheCallbackOnTheWatchingThread) {
    // Not watched yet: the system's default (the process ends) applies.
    EXPECT_FALSE(CConsoleTerminationWatcher::OnConsoleEvent(CTRL_C_EVENT));

    CConsoleTerminationWatcher watcher;
    int calls = 0;
    DWORD thread = 0;
    std::vector<std::string> who;
    watcher.Watch(
        [&](const std::string& request) {
            ++calls;
            thread = GetCurrentThreadId();
            who.push_back(request);
        },
        [](const std::string&) { ADD_FAILURE() << "a request taken up has no last word"; });
    // The session's end is the main window's business.
    EXPECT_FALSE(CConsoleTerminationWatcher::OnConsoleEvent(CTRL_LOGOFF_EVENT));

    for (const DWORD event : {CTRL_C_EVENT, CTRL_BREAK_EVENT}) {
        const int before = calls;
        std::atomic<BOOL> handled{FALSE};
        // The system calls the handler on a thread of its own, which returns once the
        // watching thread has taken the request up from its messages.
        std::thread handler([&] { handled = CConsoleTerminationWatcher::OnConsoleEvent(event); });
        EXPECT_TRUE(PumpUntil([&] { return calls == before + 1; })) << event;
        handler.join();
        EXPECT_TRUE(handled) << event;
        EXPECT_EQ(thread, GetCurrentThreadId());
    }
    EXPECT_EQ(who, (std::vector<std::string>{"Ctrl+C in the console", "Ctrl+Break in the console"}));
}

TEST(ConsoleTerminationWatcher, ARequestNobodyTakesUpGetsItsLastWordAndIsLeftToTheSystem) {
    CConsoleTerminationWatcher watcher;
    bool taken = false;
    std::string lastWord;
    watcher.Watch([&](const std::string&) { taken = true; }, [&](const std::string& who) { lastWord = who; });
    // This thread runs no message loop meanwhile, as a stuck one would not.
    BOOL handled = TRUE;
    std::thread([&] { handled = CConsoleTerminationWatcher::OnConsoleEvent(CTRL_C_EVENT); }).join();
    EXPECT_FALSE(handled) << "the system's handling ends the process";
    EXPECT_EQ(lastWord, "Ctrl+C in the console");
    // The message comes late to a loop that runs again; ending then does no harm.
    EXPECT_TRUE(PumpUntil([&] { return taken; }));
}

TEST(ConsoleTerminationWatcher, AClosedConsoleWaitsForTheProgramToEndItsOwnWay) {
    auto watcher = std::make_unique<CConsoleTerminationWatcher>();
    bool called = false;
    watcher->Watch([&](const std::string&) { called = true; }, [](const std::string&) {});

    HANDLE returned = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    BOOL handled = FALSE;
    std::thread handler([&] {
        handled = CConsoleTerminationWatcher::OnConsoleEvent(CTRL_CLOSE_EVENT);
        SetEvent(returned);
    });
    EXPECT_TRUE(PumpUntil([&] { return called; }));
    // Still held: returning would let the system end the process at once.
    EXPECT_EQ(WaitForSingleObject(returned, 0), WAIT_TIMEOUT);
    watcher.reset();
    handler.join();
    EXPECT_TRUE(handled);
    CloseHandle(returned);

    // Gone: the default applies again.
    EXPECT_FALSE(CConsoleTerminationWatcher::OnConsoleEvent(CTRL_C_EVENT));
}
