// The second start's side against a stand-in running copy: a hidden window titled
// "Quillmere" on a thread of its own, recording what reaches its window procedure.

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/windows/WindowsInstanceChannel.h"
#include "system/InstanceRequest.h"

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
    // The running copy's side of the channel, when the window hands run requests to it.
    std::atomic<const CWindowsInstanceChannel*> server{nullptr};
    // Posted with a number of milliseconds: the window's thread stops for that long.
    static constexpr UINT kStall = WM_APP + 7;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<RunningCopyWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        LRESULT served = 0;
        const CWindowsInstanceChannel* server = self ? self->server.load() : nullptr;
        if (server && server->HandleWindowMessage(message, wParam, lParam, served))
            return served;
        if (self && message == kStall) {
            // Stopped: the thread takes no message for that long.
            Sleep(static_cast<DWORD>(wParam));
            return 0;
        }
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
    void OnShowRequest() override { Add("show"); }
    void OnDailyActionsRequest() override { Add("daily"); }
    ActionResult OnRunActionRequest(unsigned code) override {
        Add("run " + std::to_string(code));
        return {};
    }
    void OnRunActionDropped(unsigned code) override { Add("dropped " + std::to_string(code)); }
    Strings Seen() {
        std::lock_guard<std::mutex> lock(mutex);
        return seen;
    }
    void Add(const std::string& event) {
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back(event);
    }
    std::mutex mutex;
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

TEST(WindowsInstanceChannel, ARunActionIsSentWithItsCodeAndMomentAndWaitsForTheHandler) {
    RunningCopyWindow copy;
    ASSERT_TRUE(copy.Window());
    CWindowsInstanceChannel channel(kTitle);
    channel.SetTiming({3000, 12000});
    ASSERT_EQ(channel.FindRunningCopy(), RunningCopy::Found);

    const std::uint64_t before = CWindowsInstanceChannel::MonotonicMs();
    ASSERT_TRUE(channel.SendRunAction(1010));
    // Seen at once on return: the call waited for the handler. The moment the start gives
    // up is its silence from now.
    const std::uint64_t after = CWindowsInstanceChannel::MonotonicMs();
    ASSERT_EQ(copy.Seen().size(), 1u);
    unsigned code = 0;
    unsigned long long moment = 0;
    ASSERT_EQ(std::sscanf(copy.Seen()[0].c_str(), "run %u %llu", &code, &moment), 2) << copy.Seen()[0];
    EXPECT_EQ(code, 1010u);
    EXPECT_GE(moment, before + 12000);
    EXPECT_LE(moment, after + 12000);
    // -1 travels as its 32 bits, which the running copy reads back as -1.
    ASSERT_TRUE(channel.SendRunAction(-1));
    ASSERT_EQ(copy.Seen().size(), 2u);
    EXPECT_EQ(copy.Seen()[1].rfind("run 4294967295 ", 0), 0u) << copy.Seen()[1];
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

TEST(WindowsInstanceChannel, TheMainWindowHandsARunRequestOnUnlessItCameTooLate) {
    CWindowsInstanceChannel channel(kTitle);
    const UINT run = CWindowsInstanceChannel::kRunActionMessage;
    LRESULT result = 0;
    EXPECT_FALSE(channel.HandleWindowMessage(run, 5, 5, result));  // nothing served yet

    Requests requests;
    channel.Serve(&requests);
    EXPECT_EQ(channel.Target(), &requests);
    const auto now = static_cast<LPARAM>(CWindowsInstanceChannel::MonotonicMs());
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool handled;
        LRESULT result;
        std::string seen;
    };
    const Case cases[] = {
        {"a start that gives no moment", run, 1010, 1010, true, 1, "run 1010"},
        {"-1 as its 32 bits", run, 0xFFFFFFFFu, 0xFFFFFFFFu, true, 1, "run 4294967295"},
        {"in time", run, 7, now + 60000, true, 1, "run 7"},
        {"after its sender gave up", run, 8, now - 1, true, 4, "dropped 8"},
        {"too close to it for an answer to arrive", run, 9, now + 100, true, 4, "dropped 9"},
        // The daily actions are the menu's command, not the channel's.
        {"daily actions", WM_COMMAND, 32827, 0, false, 0, ""},
        {"another message", WM_USER + 300, 5, 5, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        requests.seen.clear();
        result = 0;
        EXPECT_EQ(channel.HandleWindowMessage(c.message, c.wParam, c.lParam, result), c.handled);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(requests.seen, c.seen.empty() ? Strings{} : Strings{c.seen});
    }
}

// A start gives up on a copy that stops answering; the copy, once going again, drops the
// request instead of running it late (the user may have asked again meanwhile).
TEST(WindowsInstanceChannel, AStartGivesUpOnAStoppedCopyWhichThenDropsTheRequest) {
    // The server outlives the copy, whose window hands it messages until its thread ends.
    Requests requests;
    CWindowsInstanceChannel server(kTitle);
    server.Serve(&requests);
    RunningCopyWindow copy;
    ASSERT_TRUE(copy.Window());
    copy.server = &server;
    CWindowsInstanceChannel start(kTitle);
    start.SetTiming({100, 600});
    ASSERT_EQ(start.FindRunningCopy(), RunningCopy::Found);

    PostMessageA(copy.Window(), RunningCopyWindow::kStall, 2500, 0);
    Sleep(100);
    const ULONGLONG before = GetTickCount64();
    EXPECT_FALSE(start.SendRunAction(1010));
    EXPECT_LT(GetTickCount64() - before, 2000u) << "waited for the stopped copy";
    EXPECT_TRUE(requests.Seen().empty());
    for (int i = 0; i < 500 && requests.Seen().empty(); ++i)
        Sleep(10);
    EXPECT_EQ(requests.Seen(), Strings{"dropped 1010"});

    // Going again, it takes the next one.
    ASSERT_TRUE(start.SendRunAction(1010));
    EXPECT_EQ(requests.Seen(), (Strings{"dropped 1010", "run 1010"}));
}
