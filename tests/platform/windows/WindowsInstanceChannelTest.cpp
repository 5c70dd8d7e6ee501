// The second start's side against a stand-in running copy: a hidden window titled
// "Quillmere" on a thread of its own, recording what reaches its window procedure.

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/InstanceRequest.h"
#include "platform/windows/WindowsInstanceChannel.h"

using namespace quillmere;
using Strings = std::vector<std::string>;

namespace {

constexpr const char* kTitle = "Quillmere";

class RunningCopyWindow {
public:
    explicit RunningCopyWindow(const char* title = kTitle) : title_(title) {
        ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        thread_ = std::thread([this] { Run(); });
        WaitForSingleObject(ready_, 10000);
    }
    ~RunningCopyWindow() {
        Close();
        thread_.join();
        CloseHandle(ready_);
    }

    HWND Window() const { return window_; }
    void Close() {
        if (window_)
            PostMessageA(window_, WM_CLOSE, 0, 0);
    }
    Strings Seen() {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }
    // Waits (a bounded while) until the window has seen count messages.
    Strings WaitFor(std::size_t count) {
        for (int i = 0; i < 1000 && Seen().size() < count; ++i)
            Sleep(10);
        return Seen();
    }
    bool Destroyed() const { return destroyed_; }
    // What the window answers a run request (0, as a copy that tells nothing).
    std::atomic<LRESULT> answer{0};

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<RunningCopyWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (self && message == CWindowsInstanceChannel::kRunActionMessage) {
            // Long enough that a sender that does not wait would be seen returning first.
            Sleep(200);
            self->Add("run " + std::to_string(wParam) + " " + std::to_string(lParam));
            return self->answer;
        }
        if (self && message == WM_COMMAND) {
            self->Add("command " + std::to_string(wParam) + " " + std::to_string(lParam));
            return 0;
        }
        if (message == WM_CLOSE) {
            DestroyWindow(window);
            return 0;
        }
        if (message == WM_DESTROY) {
            if (self)
                self->destroyed_ = true;
            PostQuitMessage(0);
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    void Add(const std::string& event) {
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.push_back(event);
    }

    void Run() {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &Procedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "QuillmereTestRunningCopy";
        RegisterClassA(&windowClass);
        window_ = CreateWindowExA(0, windowClass.lpszClassName, title_, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                  nullptr, windowClass.hInstance, nullptr);
        if (window_)
            SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetEvent(ready_);
        if (!window_)
            return;
        MSG message;
        while (GetMessageA(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }

    const char* title_;
    HANDLE ready_ = nullptr;
    std::thread thread_;
    std::atomic<HWND> window_{nullptr};
    std::atomic<bool> destroyed_{false};
    std::mutex mutex_;
    Strings seen_;
};

struct Requests : IInstanceRequests {
    void OnShowRequest() override { seen.push_back("show"); }
    void OnDailyActionsRequest() override { seen.push_back("daily"); }
    ActionResult OnRunActionRequest(unsigned code) override {
        seen.push_back("run " + std::to_string(code));
        return {};
    }
    Strings seen;
};

}  // namespace

TEST(WindowsInstanceChannel, OnlyAWindowWithExactlyTheTitleIsTheRunningCopy) {
    CWindowsInstanceChannel channel(kTitle);
    EXPECT_EQ(channel.FindRunningCopy(), RunningCopy::Absent);
    EXPECT_FALSE(channel.SendRunAction(5));
    {
        RunningCopyWindow other("Quillmere - Notes");
        ASSERT_TRUE(other.Window());
        EXPECT_EQ(channel.FindRunningCopy(), RunningCopy::Absent);
    }
    RunningCopyWindow copy;
    ASSERT_TRUE(copy.Window());
    EXPECT_EQ(channel.FindRunningCopy(), RunningCopy::Found);
}

TEST(WindowsInstanceChannel, ARunActionIsSentWithTheCodeTwiceAndWaitsForTheHandler) {
    RunningCopyWindow copy;
    ASSERT_TRUE(copy.Window());
    CWindowsInstanceChannel channel(kTitle);
    ASSERT_EQ(channel.FindRunningCopy(), RunningCopy::Found);

    ASSERT_TRUE(channel.SendRunAction(1010));
    // Seen at once on return: the call waited for the handler.
    EXPECT_EQ(copy.Seen(), Strings{"run 1010 1010"});
    // -1 travels as its 32 bits, which the running copy reads back as -1.
    ASSERT_TRUE(channel.SendRunAction(-1));
    EXPECT_EQ(copy.Seen(), (Strings{"run 1010 1010", "run 4294967295 4294967295"}));
}

TEST(WindowsInstanceChannel, TheHandlersResultSaysWhatBecameOfTheAction) {
    RunningCopyWindow copy;
    ASSERT_TRUE(copy.Window());
    CWindowsInstanceChannel channel(kTitle);
    ASSERT_EQ(channel.FindRunningCopy(), RunningCopy::Found);
    const struct {
        LRESULT answer;
        ActionResult::Outcome outcome;
    } cases[] = {
        {0, ActionResult::Outcome::Done},
        {static_cast<LRESULT>(RunAnswerCode({})), ActionResult::Outcome::Done},
        {static_cast<LRESULT>(RunAnswerCode(ActionResult::Cancelled())), ActionResult::Outcome::Cancelled},
        {static_cast<LRESULT>(RunAnswerCode(ActionResult::Refused("no"))), ActionResult::Outcome::Refused},
    };
    for (const auto& c : cases) {
        copy.answer = c.answer;
        const std::optional<ActionResult> result = channel.SendRunAction(10);
        ASSERT_TRUE(result) << c.answer;
        EXPECT_EQ(result->outcome, c.outcome) << c.answer;
    }
}

TEST(WindowsInstanceChannel, DailyActionsArePostedAsTheMenuCommand) {
    RunningCopyWindow copy;
    ASSERT_TRUE(copy.Window());
    CWindowsInstanceChannel channel(kTitle);
    ASSERT_EQ(channel.FindRunningCopy(), RunningCopy::Found);
    channel.PostDailyActions();
    EXPECT_EQ(copy.WaitFor(1), Strings{"command 32827 0"});
}

TEST(WindowsInstanceChannel, ShowRestoresAHiddenOrMinimizedWindow) {
    RunningCopyWindow copy;
    ASSERT_TRUE(copy.Window());
    CWindowsInstanceChannel channel(kTitle);
    ASSERT_EQ(channel.FindRunningCopy(), RunningCopy::Found);

    EXPECT_FALSE(IsWindowVisible(copy.Window()));
    channel.ShowRunningCopy();
    EXPECT_TRUE(IsWindowVisible(copy.Window()));

    ShowWindow(copy.Window(), SW_MINIMIZE);
    ShowWindow(copy.Window(), SW_HIDE);
    channel.ShowRunningCopy();
    EXPECT_TRUE(IsWindowVisible(copy.Window()));
    EXPECT_FALSE(IsIconic(copy.Window()));
}

TEST(WindowsInstanceChannel, ACopyThatWentAwayIsNotReported) {
    CWindowsInstanceChannel channel(kTitle);
    {
        RunningCopyWindow copy;
        ASSERT_TRUE(copy.Window());
        ASSERT_EQ(channel.FindRunningCopy(), RunningCopy::Found);
    }
    EXPECT_FALSE(channel.SendRunAction(5));
    channel.PostDailyActions();
    channel.ShowRunningCopy();
}

TEST(WindowsInstanceChannel, TheMainWindowHandsTheTwoMessagesToWhatItServes) {
    CWindowsInstanceChannel channel(kTitle);
    const UINT run = CWindowsInstanceChannel::kRunActionMessage;
    EXPECT_FALSE(channel.HandleWindowMessage(run, 5, 5));  // nothing served yet

    Requests requests;
    channel.Serve(&requests);
    EXPECT_EQ(channel.Target(), &requests);
    struct Case {
        UINT message;
        WPARAM wParam;
        bool handled;
    };
    for (const Case c :
         {Case{run, 1010, true}, Case{run, 0xFFFFFFFFu, true}, Case{WM_COMMAND, 32827, true},
          Case{WM_COMMAND, MAKEWPARAM(32827, 1), false}, Case{WM_COMMAND, 32828, false}, Case{WM_USER + 300, 5, false}})
        EXPECT_EQ(channel.HandleWindowMessage(c.message, c.wParam, 0), c.handled) << c.message << " " << c.wParam;
    EXPECT_EQ(requests.seen, (Strings{"run 1010", "run 4294967295", "daily"}));
}
