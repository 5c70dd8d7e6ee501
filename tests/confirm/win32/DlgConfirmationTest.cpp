// The countdown dialog from its template, driven with window messages inside its own modal
// loop: its controls, keys and timer reach CConfirmationController, whose own tests hold
// what the countdown does, and it draws what it is told.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "confirm/win32/ConfirmResources.h"
#include "confirm/win32/DlgConfirmation.h"
#include "fakes/Fakes.h"
#include "settings/AppSettings.h"
#include "settings/SettingsKeys.h"
#include "shared/ConfirmationCases.h"
#include "shared/win32/Win32Script.h"

using namespace quillmere;
using namespace quillmere::test;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kTick = 50;
// Long enough that no tick comes while a test drives the controls.
constexpr int kNoTick = 600000;
// Posted to the dialog once it is open, so a test acts from inside its modal loop.
constexpr UINT kOpened = WM_APP + 1;

std::string Text(int seconds) {
    return "Action Stand By Computer will be performed in " + std::to_string(seconds) + " Seconds.";
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The dialog as the engine runs it, with a record of what it showed after each tick.
class ProbedDialog : public win32::CDlgConfirmation {
public:
    struct State {
        long long ms;
        std::string status;
        int progress;
        int maximum;
    };

    ProbedDialog(CAppSettings& settings, int tick) : CDlgConfirmation(settings, "Stand By Computer", tick) {}

    // Runs the dialog modally; onOpen runs inside its loop once it is shown, afterState
    // after each new state the countdown shows (with its index).
    INT_PTR Run(HWND owner = nullptr) {
        start_ = Clock::now();
        const INT_PTR result = DoModal(owner);
        finishedMs = MsSince(start_);
        return result;
    }

    int Progress() const {
        return static_cast<int>(SendDlgItemMessageA(Handle(), IDC_CONFIRM_PROGRESS, PBM_GETPOS, 0, 0));
    }
    int Maximum() const {
        return static_cast<int>(SendDlgItemMessageA(Handle(), IDC_CONFIRM_PROGRESS, PBM_GETRANGE, FALSE, 0));
    }
    std::string Seconds() const { return ItemText(IDC_CONFIRM_SECONDS); }
    void SetSeconds(const char* text) {
        SendDlgItemMessageA(Handle(), IDC_CONFIRM_SECONDS, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    }
    // A key as the user presses it: through the dialog's own loop, to the focused control.
    void PostKey(HWND to, WPARAM key) {
        PostMessageA(to, WM_KEYDOWN, key, 1);
        PostMessageA(to, WM_KEYUP, key, 0xC0000001);
    }
    void SendKey(HWND to, WPARAM key) {
        SendMessageA(to, WM_KEYDOWN, key, 1);
        SendMessageA(to, WM_KEYUP, key, 0xC0000001);
    }

    std::function<void(ProbedDialog&)> onOpen;
    std::function<void(ProbedDialog&, size_t)> afterState;
    std::vector<State> states;
    long long finishedMs = -1;
    // What the user saw at opening, before anything ran.
    std::string statusAtOpening;
    int progressAtOpening = -1;
    int maximumAtOpening = -1;
    std::string secondsAtOpening;

protected:
    bool OnInitDialog() override {
        const bool result = CDlgConfirmation::OnInitDialog();
        PostMessageA(Handle(), kOpened, 0, 0);
        return result;
    }
    void OnTimer(UINT_PTR timerId) override {
        CDlgConfirmation::OnTimer(timerId);
        const State now{MsSince(start_), ItemText(IDC_CONFIRM_STATUS), Progress(), Maximum()};
        if (now.progress == (states.empty() ? 0 : states.back().progress))
            return;
        states.push_back(now);
        if (afterState)
            afterState(*this, states.size() - 1);
    }
    bool OnMessage(UINT message, WPARAM, LPARAM, INT_PTR*) override {
        if (message != kOpened)
            return false;
        statusAtOpening = ItemText(IDC_CONFIRM_STATUS);
        progressAtOpening = Progress();
        maximumAtOpening = Maximum();
        secondsAtOpening = Seconds();
        if (onOpen)
            onOpen(*this);
        return true;
    }

private:
    Clock::time_point start_;
};

struct ConfirmationWin32Test : ::testing::Test {
    ConfirmationWin32Test() { settings.SetStore(&store); }

    void StoreDuration(int seconds) { store.ints[{keys::kSettings, keys::kConfirmationDuration}] = seconds; }
    std::optional<int> StoredDuration() const {
        auto it = store.ints.find({keys::kSettings, keys::kConfirmationDuration});
        return it == store.ints.end() ? std::nullopt : std::optional<int>(it->second);
    }

    MemorySettingsStore store;
    CAppSettings settings;
};

}  // namespace

// Tick k (1..N) fills the bar to k and shows the count N - k + 1; tick N + 1 gives IDOK.
// Times are lower bounds only: the dialog can be late on a busy machine, never early.
TEST_F(ConfirmationWin32Test, CountsDownAgainstTheClockAndAcceptsOneTickAfterTheLastCount) {
    for (int n : kCountdownLengths) {
        SCOPED_TRACE(n);
        StoreDuration(n);
        ProbedDialog dialog(settings, kTick);
        ASSERT_EQ(dialog.Run(), IDOK);
        EXPECT_EQ(dialog.statusAtOpening, "");
        EXPECT_EQ(dialog.progressAtOpening, 0);
        EXPECT_EQ(dialog.secondsAtOpening, std::to_string(n));
        EXPECT_GE(dialog.finishedMs, (n + 1) * kTick);

        int lastProgress = 0;
        for (const ProbedDialog::State& s : dialog.states) {
            EXPECT_GT(s.progress, lastProgress);
            EXPECT_EQ(s.status, Text(n - s.progress + 1));
            EXPECT_GE(s.ms, s.progress * kTick);
            EXPECT_EQ(s.maximum, n);
            lastProgress = s.progress;
        }
        // The last count shown as the dialog ends: 1, with a full bar (nothing for 0).
        EXPECT_EQ(lastProgress, n);
        if (n > 0)
            EXPECT_EQ(dialog.states.back().status, Text(1));
        else
            EXPECT_TRUE(dialog.states.empty());
        EXPECT_EQ(StoredDuration(), n);
    }
}

TEST_F(ConfirmationWin32Test, OpeningReadsTheStoredDurationAndStoresNothing) {
    for (const StoredLengthCase& c : kStoredLengthCases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : std::string("none"));
        store.ints.clear();
        if (c.stored)
            StoreDuration(*c.stored);
        ProbedDialog dialog(settings, kNoTick);
        dialog.onOpen = [](ProbedDialog& d) { d.End(IDCANCEL); };
        EXPECT_EQ(dialog.Run(), IDCANCEL);
        EXPECT_EQ(dialog.secondsAtOpening, std::to_string(c.used));
        EXPECT_EQ(dialog.maximumAtOpening, std::max(1, c.used));
        EXPECT_EQ(StoredDuration(), c.stored);
    }
}

TEST_F(ConfirmationWin32Test, ButtonsKeysAndCloseBoxGiveTheirResults) {
    for (const EndCase& c : kEndCases) {
        SCOPED_TRACE(c.how);
        ProbedDialog dialog(settings, kNoTick);
        int focusAtOpening = 0;
        dialog.onOpen = [&](ProbedDialog& d) {
            focusAtOpening = GetDlgCtrlID(GetFocus());
            switch (c.end) {
            case ConfirmationEnd::DoItNow: SendMessageA(d.Item(IDOK), BM_CLICK, 0, 0); break;
            case ConfirmationEnd::Enter: d.PostKey(GetFocus(), VK_RETURN); break;
            case ConfirmationEnd::EnterInSecondsBox:
                SetFocus(d.Item(IDC_CONFIRM_SECONDS));
                d.PostKey(d.Item(IDC_CONFIRM_SECONDS), VK_RETURN);
                break;
            case ConfirmationEnd::Cancel: SendMessageA(d.Item(IDCANCEL), BM_CLICK, 0, 0); break;
            case ConfirmationEnd::Escape: d.PostKey(GetFocus(), VK_ESCAPE); break;
            case ConfirmationEnd::CloseBox: PostMessageA(d.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); break;
            }
        };
        EXPECT_EQ(dialog.Run(), c.accepted ? IDOK : IDCANCEL);
        EXPECT_EQ(focusAtOpening, IDOK);
    }
}

TEST_F(ConfirmationWin32Test, TypedDurationIsStoredAtOnceButTheRunningCountKeepsItsLength) {
    StoreDuration(3);
    {
        ProbedDialog dialog(settings, kTick);
        std::vector<std::optional<int>> stored;
        std::string backAfterPastTheTop;
        dialog.afterState = [&](ProbedDialog& d, size_t index) {
            if (index != 0)
                return;
            d.SetSeconds("30");
            stored.push_back(StoredDuration());
            // No length yet while typing: empty, past the top.
            d.SetSeconds("");
            d.SetSeconds("9999");
            stored.push_back(StoredDuration());
            // Past the top: taken back to the length stored.
            backAfterPastTheTop = d.Seconds();
            d.SetSeconds("30");
        };
        ASSERT_EQ(dialog.Run(), IDOK);
        EXPECT_EQ(stored, (std::vector<std::optional<int>>{30, 30}));
        EXPECT_EQ(backAfterPastTheTop, "30");
        EXPECT_GE(dialog.finishedMs, 4 * kTick);
        ASSERT_FALSE(dialog.states.empty());
        EXPECT_EQ(dialog.states.back().progress, 3);
        EXPECT_EQ(dialog.states.back().maximum, 3);
        EXPECT_EQ(dialog.states.back().status, Text(1));
        EXPECT_EQ(StoredDuration(), 30);
    }
    ProbedDialog next(settings, kNoTick);
    next.onOpen = [](ProbedDialog& d) { d.End(IDCANCEL); };
    next.Run();
    EXPECT_EQ(next.secondsAtOpening, "30");
    EXPECT_EQ(next.maximumAtOpening, 30);
}

TEST_F(ConfirmationWin32Test, SecondsBoxStepsUpAndStaysInRange) {
    StoreDuration(5);
    ProbedDialog dialog(settings, kNoTick);
    std::vector<std::string> shown;
    std::vector<std::optional<int>> stored;
    dialog.onOpen = [&](ProbedDialog& d) {
        const HWND box = d.Item(IDC_CONFIRM_SECONDS);
        auto step = [&](WPARAM key) {
            d.SendKey(box, key);
            shown.push_back(d.Seconds());
            stored.push_back(StoredDuration());
        };
        step(VK_UP);
        step(VK_DOWN);
        step(VK_DOWN);
        d.SetSeconds("3599");
        step(VK_UP);
        step(VK_UP);
        d.SetSeconds("0");
        step(VK_DOWN);
        d.End(IDCANCEL);
    };
    dialog.Run();
    // Up raises the count, with no thousands separator at the top.
    EXPECT_EQ(shown, (std::vector<std::string>{"6", "5", "4", "3600", "3600", "0"}));
    EXPECT_EQ(stored, (std::vector<std::optional<int>>{6, 5, 4, 3600, 3600, 0}));
    EXPECT_EQ(dialog.maximumAtOpening, 5);
}

// An emptied box stores nothing; Do It Now then refuses it as no integer and leaves the
// dialog open without counting, until the box holds a number again.
TEST_F(ConfirmationWin32Test, EmptiedSecondsBoxStoresNothingAndDoItNowRefusesIt) {
    StoreDuration(2);
    ScriptedBoxes boxes;
    ProbedDialog dialog(settings, kTick);
    bool countedAfterRefusal = true;
    HWND focusAfterRefusal = nullptr;
    HWND secondsBox = nullptr;
    dialog.onOpen = [&](ProbedDialog& d) {
        secondsBox = d.Item(IDC_CONFIRM_SECONDS);
        d.SetSeconds("");
        EXPECT_EQ(StoredDuration(), 2);
        SendMessageA(d.Item(IDOK), BM_CLICK, 0, 0);
        focusAfterRefusal = GetFocus();
        // Past the whole countdown, with the loop's messages served: no tick comes.
        Sleep(4 * kTick);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        countedAfterRefusal = !d.states.empty();
        d.SetSeconds("9");
        SendMessageA(d.Item(IDOK), BM_CLICK, 0, 0);
    };
    EXPECT_EQ(dialog.Run(), IDOK);
    EXPECT_FALSE(countedAfterRefusal);
    EXPECT_EQ(focusAfterRefusal, secondsBox);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, "Enter an integer.");
    EXPECT_EQ(boxes.seen[0].title, "Quillmere");
    EXPECT_EQ(boxes.seen[0].style, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
    EXPECT_NE(boxes.seen[0].owner, nullptr);
    EXPECT_EQ(StoredDuration(), 9);
}

TEST_F(ConfirmationWin32Test, WindowIsAnOnTopToolWindowThatTakesTheForeground) {
    // The program's main window: hidden in the tray, or shown and active.
    const HWND mainWindow = CreateWindowExA(0, "STATIC", "Quillmere", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                                            nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(mainWindow, nullptr);
    for (bool mainShown : {false, true}) {
        SCOPED_TRACE(mainShown);
        if (mainShown) {
            ShowWindow(mainWindow, SW_SHOW);
            SetForegroundWindow(mainWindow);
        }
        ProbedDialog dialog(settings, kNoTick);
        struct {
            std::string caption, doItNow, cancel, label;
            LONG_PTR exStyle = 0, style = 0;
            HWND dialog = nullptr, foreground = nullptr, active = nullptr;
            int focus = 0;
            LRESULT range = 0;
        } seen;
        dialog.onOpen = [&](ProbedDialog& d) {
            char caption[128] = {};
            GetWindowTextA(d.Handle(), caption, sizeof caption);
            seen.caption = caption;
            seen.doItNow = d.ItemText(IDOK);
            seen.cancel = d.ItemText(IDCANCEL);
            seen.label = d.ItemText(IDC_CONFIRM_SECONDS_LABEL);
            seen.exStyle = GetWindowLongPtrA(d.Handle(), GWL_EXSTYLE);
            seen.style = GetWindowLongPtrA(d.Item(IDOK), GWL_STYLE);
            seen.dialog = d.Handle();
            seen.foreground = GetForegroundWindow();
            seen.active = GetActiveWindow();
            seen.focus = GetDlgCtrlID(GetFocus());
            int low = -1, high = -1;
            SendMessageA(d.Item(IDC_CONFIRM_SPIN), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                         reinterpret_cast<LPARAM>(&high));
            seen.range = MAKELONG(low, high);
            d.End(IDCANCEL);
        };
        EXPECT_EQ(dialog.Run(mainShown ? mainWindow : nullptr), IDCANCEL);
        EXPECT_EQ(seen.caption, "Quillmere - Action Confirmation");
        EXPECT_EQ(seen.doItNow, "Do It Now");
        EXPECT_EQ(seen.cancel, "Cancel");
        EXPECT_EQ(seen.label, "Seconds Next Time");
        EXPECT_TRUE(seen.exStyle & WS_EX_TOPMOST);
        EXPECT_TRUE(seen.exStyle & WS_EX_TOOLWINDOW);
        EXPECT_EQ(seen.style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
        EXPECT_EQ(seen.range, MAKELONG(0, 3600));
        EXPECT_EQ(seen.foreground, seen.dialog);
        EXPECT_EQ(seen.active, seen.dialog);
        EXPECT_EQ(seen.focus, IDOK);
    }
    DestroyWindow(mainWindow);
}
