// The real engine with CWin32WindowSystem over windows of the test's own: which browser
// windows each closing action asks to close, and the monitor request posted to the main
// window after a pause that keeps the window served.

#include <gtest/gtest.h>

// The core's headers first: windows.h would rename their ReplaceFile to ReplaceFileA.
#include "fakes/FakeServices.h"
#include "fakes/LogMessages.h"
#include "fakes/ScriptedEngine.h"

#include "platform/windows/MachineCalls.h"
#include "platform/windows/Win32WindowSystem.h"

#include "OwnWindows.h"

#include <chrono>
#include <string>
#include <vector>

using namespace quillmere;
using namespace quillmere::test;
using Strings = std::vector<std::string>;

namespace {

struct Win32WindowSystemEngine : ::testing::Test, FakeServices {
    Win32WindowSystemEngine() {
        MachineCalls calls = CurrentMachineCalls();
        calls.postMessageA = &OwnWindows::PostMessageToOwn;
        previous_ = SetMachineCalls(calls);
    }
    ~Win32WindowSystemEngine() override { SetMachineCalls(previous_); }

    Strings LogMessages() const {
        return test::LogMessages(settings.GetLogFilePath(), dateTime.FormatDateTime(clock.Now()));
    }

    CWin32WindowSystem windowSystem;
    ScriptedEngine engine{EngineServices{clock, dateTime, power, desktop, errors, settings, wakeTimers, windowSystem,
                                         actions.screenSaver, actions.proxy, actions.dialUp, launchers}};

private:
    MachineCalls previous_;
};

TEST_F(Win32WindowSystemEngine, EachClosingActionAsksOnlyItsBrowsersMainWindowsToClose) {
    struct Case {
        ActionCode code;
        std::string internetExplorerClass;  // one spelling per process: class names ignore case
        bool confirmed;
        Strings closed;
    };
    const std::vector<Case> cases = {
        {7, "IEFrame", true, {"ie", "ie 2"}},
        {7, "iEfRaMe", true, {"ie", "ie 2"}},
        {15, "iEfRaMe", true, {"ie", "ie 2", "firefox"}},
        {15, "IEFrame", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + c.internetExplorerClass + (c.confirmed ? "" : " cancelled"));
        std::remove(settings.GetLogFilePath().c_str());
        engine.confirmations = {c.confirmed};
        OwnWindows own;
        const HWND other = own.Create("QuillmereTestOther", "other");
        const std::vector<HWND> windows = {
            own.Create(c.internetExplorerClass, "ie"),
            own.Create(c.internetExplorerClass, "ie 2", true),
            // Pop-ups with an owner are the browsers' own dialogs: they stay.
            own.Create(c.internetExplorerClass, "ie pop-up", true, other),
            own.Create("MozillaUIWindowClass", "firefox"),
            own.Create("MozillaUIWindowClass", "firefox pop-up", false, other),
            other,
        };
        for (const HWND window : windows)
            ASSERT_NE(window, nullptr);

        engine.RunAction(c.code);
        own.DeliverPosted();
        Strings closed;
        for (const HWND window : windows) {
            const Strings seen = own.Seen(window);
            if (!seen.empty()) {
                EXPECT_EQ(seen.size(), 1u);
                closed.push_back(seen.front().substr(std::string("WM_CLOSE ").size()));
            }
        }
        Strings expected;
        for (const std::string& name : c.closed)
            expected.push_back(name + " 0x0 0");
        EXPECT_EQ(closed, expected);
        // Nothing went to another program's windows.
        EXPECT_EQ(own.Posts().size(), c.closed.size());

        const std::string name = c.code == 7 ? "Close All IE Windows" : "Close Firefox and Internet Explorer";
        EXPECT_EQ(LogMessages(), (Strings{"Action\t" + name + "\tInitiated",
                                          "Action\t" + name + (c.confirmed ? "\tCompleted" : "\tCancelled")}));
    }
}

TEST_F(Win32WindowSystemEngine, TheMonitorRequestGoesToTheMainWindowAfterAPauseThatServesIt) {
    struct Case {
        ActionCode code;
        bool confirmed;
        std::string request;
    };
    const std::vector<Case> cases = {
        {9, true, "WM_SYSCOMMAND main 0xF170 2"},
        {14, true, "WM_SYSCOMMAND main 0xF170 -1"},
        {9, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.confirmed ? "" : " cancelled"));
        engine.confirmations = {c.confirmed};
        OwnWindows own;
        const HWND main = own.Create("QuillmereTestFrame", "main", true);
        windowSystem.SetMainWindow(main);
        // Waiting in the queue when the action starts.
        PostMessageA(main, WM_USER, 0, 0);
        const auto start = OwnWindows::Clock::now();
        engine.RunAction(c.code);
        if (!c.confirmed) {
            EXPECT_TRUE(own.Posts().empty());
            EXPECT_TRUE(own.Seen(main).empty()) << "no pause, nothing served";
            continue;
        }
        // The pause served the waiting message before the request was posted.
        EXPECT_EQ(own.Seen(main), Strings{"WM_USER main 0x0 0"});
        ASSERT_EQ(own.PostTexts(), Strings{c.request});
        EXPECT_GE(own.Posts().front().at - start, std::chrono::milliseconds(200));
        own.DeliverPosted();
        EXPECT_EQ(own.Seen(main), (Strings{"WM_USER main 0x0 0", c.request}));
    }
    // Neither is logged.
    EXPECT_TRUE(LogMessages().empty());
}

}  // namespace
