// What the countdown dialog does, over a fake window and a clock the test moves: no
// display, no real seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "confirm/ConfirmationController.h"
#include "confirm/ConfirmationCountdown.h"
#include "fakes/Fakes.h"
#include "settings/AppSettings.h"
#include "settings/SettingsKeys.h"
#include "shared/ConfirmationCases.h"

using namespace quillmere;
using namespace quillmere::test;
using Strings = std::vector<std::string>;

namespace {

constexpr int kTick = 1000;

std::string Text(int seconds) {
    return "Action Stand By Computer will be performed in " + std::to_string(seconds) + " Seconds.";
}

// The dialog's controls as values; its one timer armed or not; the box reports every
// change to the controller, as both programs' boxes do.
class FakeConfirmationWindow : public IConfirmationWindow {
public:
    struct State {
        long long ms;
        std::string status;
        int progress;
    };

    void ShowStatus(const std::string& text) override { status = text; }
    void ShowProgress(int value, int top) override {
        progress = value;
        maximum = top;
        if (now && *now > 0)
            states.push_back({*now, status, progress});
    }
    void ShowSecondsNextTime(int value) override { Type(std::to_string(value)); }
    std::string SecondsNextTime() const override { return seconds; }
    void ArmTimer(int delayMs) override {
        EXPECT_FALSE(closed) << "armed after the end";
        EXPECT_GE(delayMs, 1);
        armed = delayMs;
    }
    void StopTimer() override { armed.reset(); }
    void TakeForeground() override { ++foregrounds; }
    void Inform(const std::string& text) override { boxes.push_back(text); }
    void SelectSecondsNextTime() override { secondsSelected = true; }
    void Close(bool accepted) override {
        EXPECT_FALSE(closed) << "closed twice";
        closed = accepted;
        closedMs = *now;
    }

    void Type(const std::string& text) {
        seconds = text;
        controller->OnSecondsNextTimeChanged();
    }

    CConfirmationController* controller = nullptr;
    const long long* now = nullptr;
    std::string status = "untouched";
    int progress = -1;
    int maximum = -1;
    std::string seconds;
    std::optional<int> armed;
    int foregrounds = 0;
    Strings boxes;
    bool secondsSelected = false;
    std::optional<bool> closed;
    long long closedMs = -1;
    std::vector<State> states;
};

struct ConfirmationControllerTest : ::testing::Test {
    ConfirmationControllerTest() {
        settings.SetStore(&store);
        window.now = &nowMs;
    }

    void StoreDuration(int seconds) { store.ints[{keys::kSettings, keys::kConfirmationDuration}] = seconds; }
    std::optional<int> StoredDuration() const {
        auto it = store.ints.find({keys::kSettings, keys::kConfirmationDuration});
        return it == store.ints.end() ? std::nullopt : std::optional<int>(it->second);
    }

    CConfirmationController& Open() {
        window = FakeConfirmationWindow();
        window.now = &nowMs;
        controller = std::make_unique<CConfirmationController>(window, settings, kTick, [this] { return nowMs; });
        window.controller = controller.get();
        controller->SetActionName("Stand By Computer");
        nowMs = 0;
        controller->Open();
        return *controller;
    }
    // The timer fires on time, again and again, until ms or the end.
    void RunUntil(long long ms) {
        while (window.armed && nowMs + *window.armed <= ms) {
            nowMs += *window.armed;
            window.armed.reset();
            controller->OnTick();
        }
        nowMs = std::max(nowMs, ms);
    }
    // The timer fires at ms, early or late, whatever it was armed for.
    void FireAt(long long ms) {
        nowMs = ms;
        window.armed.reset();
        controller->OnTick();
    }

    MemorySettingsStore store;
    CAppSettings settings;
    long long nowMs = 0;
    FakeConfirmationWindow window;
    std::unique_ptr<CConfirmationController> controller;
};

}  // namespace

// Tick k (1..N), k seconds after opening, fills the bar to k and shows the count
// N - k + 1; tick N + 1 accepts with the last count on show.
TEST_F(ConfirmationControllerTest, CountsEachSecondAndAcceptsOneTickAfterTheLastCount) {
    for (int n : {0, 1, 2, 15}) {
        SCOPED_TRACE(n);
        StoreDuration(n);
        Open();
        EXPECT_EQ(window.status, "");
        EXPECT_EQ(window.progress, 0);
        EXPECT_EQ(window.maximum, std::max(1, n));
        EXPECT_EQ(window.seconds, std::to_string(n));
        EXPECT_EQ(window.armed, kTick);
        EXPECT_EQ(window.foregrounds, 1);

        RunUntil(1000000);
        EXPECT_EQ(window.closed, true);
        EXPECT_EQ(window.closedMs, (n + 1) * kTick);
        EXPECT_FALSE(window.armed);
        ASSERT_EQ(window.states.size(), static_cast<size_t>(n + 1));
        for (int k = 1; k <= n; ++k) {
            EXPECT_EQ(window.states[k - 1].ms, k * kTick);
            EXPECT_EQ(window.states[k - 1].progress, k);
            EXPECT_EQ(window.states[k - 1].status, Text(n - k + 1));
        }
        EXPECT_EQ(window.states.back().progress, n);
        EXPECT_EQ(window.states.back().status, n == 0 ? "" : Text(1));
        EXPECT_EQ(window.maximum, std::max(1, n));
        EXPECT_TRUE(window.boxes.empty());
        EXPECT_EQ(StoredDuration(), n);
    }
}

TEST_F(ConfirmationControllerTest, OpeningReadsTheStoredDurationAndStoresNothing) {
    for (const StoredLengthCase& c : kStoredLengthCases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : std::string("none"));
        store.ints.clear();
        if (c.stored)
            StoreDuration(*c.stored);
        Open();
        ASSERT_NE(controller->Countdown(), nullptr);
        EXPECT_EQ(controller->Countdown()->Duration(), c.used);
        // Filling the box is a change of it, and stores nothing.
        EXPECT_EQ(window.seconds, std::to_string(c.used));
        EXPECT_EQ(window.maximum, std::max(1, c.used));
        EXPECT_EQ(StoredDuration(), c.stored);
    }
}

// A timer fires early or late by its granularity: the count follows the clock, and the
// timer is re-armed to the next boundary so the error never adds up.
TEST_F(ConfirmationControllerTest, EarlyOrLateTicksKeepToTheClock) {
    StoreDuration(5);
    Open();
    FireAt(990);
    EXPECT_EQ(window.status, "");
    EXPECT_EQ(window.armed, 10);
    FireAt(1000);
    EXPECT_EQ(window.status, Text(5));
    EXPECT_EQ(window.armed, kTick);
    FireAt(2400);
    EXPECT_EQ(window.progress, 2);
    EXPECT_EQ(window.armed, 600);
    // After a blocked loop: straight to the count for the time passed, shown once.
    const size_t before = window.states.size();
    FireAt(4700);
    EXPECT_EQ(window.states.size(), before + 1);
    EXPECT_EQ(window.progress, 4);
    EXPECT_EQ(window.status, Text(2));
    EXPECT_EQ(window.armed, 300);
    // Blocked past the end: the last count and the end, at the first tick after it.
    FireAt(12000);
    EXPECT_EQ(window.states.size(), before + 2);
    EXPECT_EQ(window.progress, 5);
    EXPECT_EQ(window.status, Text(1));
    EXPECT_EQ(window.closed, true);
}

// Ended is ended: the timer stops, and a late tick or a second press changes nothing.
TEST_F(ConfirmationControllerTest, DoItNowAcceptsAndCancelRejectsAtOnce) {
    const struct {
        const char* how;
        void (CConfirmationController::*press)();
        bool accepted;
    } cases[] = {{"Do It Now", &CConfirmationController::OnDoItNow, true},
                 {"Cancel", &CConfirmationController::OnCancel, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        StoreDuration(3);
        Open();
        RunUntil(1500);
        (controller.get()->*c.press)();
        EXPECT_EQ(window.closed, c.accepted);
        EXPECT_EQ(window.closedMs, 1500);
        EXPECT_FALSE(window.armed);

        const size_t states = window.states.size();
        FireAt(10000);
        controller->OnDoItNow();
        controller->OnCancel();
        EXPECT_EQ(window.states.size(), states);
        EXPECT_EQ(window.closed, c.accepted);
        EXPECT_TRUE(window.boxes.empty());
    }
}

TEST_F(ConfirmationControllerTest, TypedDurationIsStoredAtOnceButTheRunningCountKeepsItsLength) {
    StoreDuration(3);
    Open();
    RunUntil(1000);
    window.Type("30");
    EXPECT_EQ(StoredDuration(), 30);
    // No length yet while typing: empty, not digits.
    for (const char* typing : {"", "-1", "1x"}) {
        window.Type(typing);
        EXPECT_EQ(StoredDuration(), 30) << typing;
        EXPECT_EQ(window.seconds, typing);
    }
    // Past the top: taken back to the length last stored.
    for (const char* typing : {"9999", "3601", "99999999999999999999"}) {
        window.Type(typing);
        EXPECT_EQ(StoredDuration(), 30) << typing;
        EXPECT_EQ(window.seconds, "30");
    }
    window.Type("0");
    EXPECT_EQ(StoredDuration(), 0);
    window.Type("30");

    RunUntil(1000000);
    EXPECT_EQ(window.closed, true);
    EXPECT_EQ(window.closedMs, 4 * kTick);
    EXPECT_EQ(window.states.back().progress, 3);
    EXPECT_EQ(window.states.back().status, Text(1));
    EXPECT_EQ(window.maximum, 3);
    EXPECT_EQ(window.seconds, "30");

    Open();
    EXPECT_EQ(controller->Countdown()->Duration(), 30);
    EXPECT_EQ(window.seconds, "30");
    EXPECT_EQ(window.maximum, 30);
}

// An emptied box stores nothing; Do It Now then refuses it as no integer and leaves the
// dialog open without counting, until the box holds a number again.
TEST_F(ConfirmationControllerTest, DoItNowRefusesABoxWithNoIntegerAndStopsCounting) {
    for (const char* refused : {"", "1,000", "5x"}) {
        SCOPED_TRACE(refused);
        StoreDuration(2);
        Open();
        window.Type(refused);
        EXPECT_EQ(StoredDuration(), 2);
        controller->OnDoItNow();
        EXPECT_EQ(window.boxes, Strings{"Enter an integer."});
        EXPECT_TRUE(window.secondsSelected);
        EXPECT_FALSE(window.armed);
        EXPECT_FALSE(window.closed);
        // Past the whole countdown, even with a stray tick: still open, nothing counted.
        FireAt(10000);
        EXPECT_FALSE(window.closed);
        EXPECT_TRUE(window.states.empty());

        window.Type("9");
        EXPECT_EQ(StoredDuration(), 9);
        controller->OnDoItNow();
        EXPECT_EQ(window.closed, true);
        EXPECT_EQ(window.boxes.size(), 1u);
    }
}

// Typed past what is stored, a box that reads as an integer is no refusal.
TEST_F(ConfirmationControllerTest, DoItNowTakesAnyIntegerInTheBox) {
    for (const char* taken : {"0", "3600", "-1", " 5"}) {
        SCOPED_TRACE(taken);
        StoreDuration(2);
        Open();
        window.Type(taken);
        controller->OnDoItNow();
        EXPECT_EQ(window.closed, true);
        EXPECT_TRUE(window.boxes.empty());
    }
}
