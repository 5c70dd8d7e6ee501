// The Windows application object in-process: its start-up over the platform's services,
// with fakes for the settings store, the paths, power, the desktop, hot keys, the
// accessories' system services and the termination requests, and no instance channel.
// Dialogs that start-up or a command opens are answered from a thread timer that runs
// inside their modal loops.
#include <gtest/gtest.h>

// The core's headers first: windows.h would rename their ReplaceFile to ReplaceFileA.
#include "daily/DailyActionsTexts.h"
#include "fakes/FakeAutostart.h"
#include "fakes/FakeFileSystem.h"
#include "fakes/FakeHotKeys.h"
#include "fakes/FakeInstalledSoftware.h"
#include "fakes/FakeSystemSettings.h"
#include "fakes/FakeWakeTimers.h"
#include "fakes/Fakes.h"
#include "fakes/TempFolder.h"
#include "platform/PlatformServices.h"
#include "shared/CommandVocabulary.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/win32/SchedulerApp.h"
#include "base/SecondTicker.h"
#include "commands/CommandIds.h"
#include "daily/win32/DailyResources.h"
#include "engine/ActionCode.h"
#include "frame/win32/FrameMessages.h"
#include "frame/win32/MainFrame.h"
#include "shared/win32/Win32Script.h"

using namespace quillmere;
using namespace quillmere::test;
using Strings = std::vector<std::string>;

namespace {

class FakeTermination : public ITerminationWatcher {
public:
    void Watch(Request onRequest, Request /*lastWord*/) override { request = std::move(onRequest); }
    Request request;
};

// Runs the script once on the first visible top-level window with the title, from inside
// whatever message loop is running when it appears.
class WindowWatch {
public:
    WindowWatch(std::string title, std::function<void(HWND)> script)
        : title_(std::move(title)), script_(std::move(script)) {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, 20, &WindowWatch::Tick);
    }
    ~WindowWatch() {
        KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    bool Seen() const { return seen_; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        WindowWatch* self = current_;
        if (!self || self->seen_)
            return;
        const HWND window = FindWindowA(nullptr, self->title_.c_str());
        if (!window || !IsWindowVisible(window))
            return;
        self->seen_ = true;
        self->script_(window);
    }

    static inline WindowWatch* current_ = nullptr;
    std::string title_;
    std::function<void(HWND)> script_;
    UINT_PTR timer_ = 0;
    bool seen_ = false;
};

// Refuses to read the daily actions file alone, as a file of mode 000 does (to all but
// root).
class DailyFileRefused : public FakeFileSystem {
public:
    std::error_code ReadFile(const std::string& path, std::string& bytes) const override {
        const std::string name = "_Daily_Actions.txt";
        if (path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0)
            return std::make_error_code(std::errc::permission_denied);
        return FakeFileSystem::ReadFile(path, bytes);
    }
};

constexpr const char* kTipTitle = "Tip of the Day";
constexpr UINT kDailyActions = 32827;

struct SchedulerAppTest : ::testing::Test {
    SchedulerAppTest() {
        TempFolder::Write(folder.File("Tips.txt"), "; tips\nThe first tip\tA header\n");
        // One stored hot key, to see when start-up registers it.
        seed.ints[{"Settings", "StandBy Computer Key"}] = 'S';
        seed.ints[{"Settings", "StandBy Computer Mod"}] = MOD_CONTROL | MOD_ALT;
        NewFakes();
    }

    // Fresh fakes for the next start; its settings begin as the seed.
    void NewFakes() {
        ownedStore = std::make_unique<MemorySettingsStore>(seed);
        ownedDesktop = std::make_unique<FakeDesktop>();
        ownedHotKeys = std::make_unique<FakeHotKeys>();
        ownedSoftware = std::make_unique<FakeInstalledSoftware>();
        ownedSystem = std::make_unique<FakeSystemSettings>();
        ownedTermination = std::make_unique<FakeTermination>();
        ownedAutostart = std::make_unique<FakeAutostart>();
        autostart = ownedAutostart.get();
        store = ownedStore.get();
        desktop = ownedDesktop.get();
        hotKeys = ownedHotKeys.get();
        software = ownedSoftware.get();
        system = ownedSystem.get();
        termination = ownedTermination.get();
    }
    ~SchedulerAppTest() override {
        if (app)
            EndApp();
    }

    // Makes the application over its services and starts it with the arguments.
    bool Start(const std::string& arguments) {
        auto services = CreatePlatformServices();
        auto paths = std::make_unique<FakePaths>();
        paths->executable = folder.File("Quillmere.exe");
        paths->dataFolder = folder.Path();
        paths->temp = folder.Path() + "\\";
        paths->separator = '\\';
        services->paths = std::move(paths);
        services->store = std::move(ownedStore);
        auto ownedPower = std::make_unique<FakePower>();
        power = ownedPower.get();
        services->power = std::move(ownedPower);
        if (ownedClock) {
            services->clock = std::move(ownedClock);
            services->dateTime = std::make_unique<FakeDateTimeText>();
        }
        services->desktop = std::move(ownedDesktop);
        services->hotKeys = std::move(ownedHotKeys);
        services->installedSoftware = std::move(ownedSoftware);
        services->systemSettings = std::move(ownedSystem);
        services->termination = std::move(ownedTermination);
        services->autostart = std::move(ownedAutostart);
        if (ownedFiles)
            services->files = std::move(ownedFiles);
        if (ownedWakeTimers)
            services->wakeTimers = std::move(ownedWakeTimers);
        services->instance.reset();
        app = std::make_unique<win32::CSchedulerApp>("\"" + folder.File("Quillmere.exe") + "\" " + arguments,
                                                     std::move(services));
        return app->Startup(SW_SHOW);
    }
    HWND MainWindow() const { return app && app->MainFrame() ? app->MainFrame()->Handle() : nullptr; }

    // Ends the program and runs its loop to the end; 99 when the loop did not end.
    int EndApp() {
        if (app->MainFrame())
            app->MainFrame()->Exit();
        const UINT_PTR guard = SetTimer(nullptr, 0, 20000, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(99); });
        const int status = app->Run();
        KillTimer(nullptr, guard);
        app.reset();
        return status;
    }
    std::string Log() const { return TempFolder::Read(folder.File("Quillmere.txt")); }
    static bool Pending(HWND window, UINT command) {
        MSG message{};
        return PeekMessageA(&message, window, WM_COMMAND, WM_COMMAND, PM_NOREMOVE) && message.wParam == command;
    }

    TempFolder folder;
    ScriptedBoxes boxes;
    MemorySettingsStore seed;
    // Owned here until a start takes them; the pointers stay with the fakes.
    std::unique_ptr<MemorySettingsStore> ownedStore;
    std::unique_ptr<FakeDesktop> ownedDesktop;
    std::unique_ptr<FakeHotKeys> ownedHotKeys;
    std::unique_ptr<FakeInstalledSoftware> ownedSoftware;
    std::unique_ptr<FakeSystemSettings> ownedSystem;
    std::unique_ptr<FakeTermination> ownedTermination;
    std::unique_ptr<FakeAutostart> ownedAutostart;
    FakeAutostart* autostart = nullptr;
    MemorySettingsStore* store = nullptr;
    FakeDesktop* desktop = nullptr;
    FakeHotKeys* hotKeys = nullptr;
    FakeInstalledSoftware* software = nullptr;
    FakeSystemSettings* system = nullptr;
    FakeTermination* termination = nullptr;
    FakePower* power = nullptr;
    // Set before a start on a clock of the test's own, with en_US-like texts.
    std::unique_ptr<FakeClock> ownedClock;
    // Set before a start in place of the platform's.
    std::unique_ptr<IFileSystem> ownedFiles;
    std::unique_ptr<FakeWakeTimers> ownedWakeTimers;
    std::unique_ptr<win32::CSchedulerApp> app;
};

}  // namespace

TEST_F(SchedulerAppTest, StartUpOffersTheTipOnlyWithoutACodeAfterTheWindowAndBeforeTheRest) {
    struct Case {
        const char* arguments;
        bool startUpOff;  // "StartUp" stored as 1
        bool offered;     // the tip was made and asked
        bool tip;         // and shown
        bool visible;     // the main window, while the tip is up
    };
    const Case cases[] = {
        {"", false, true, true, true},
        {":silent", false, true, true, false},
        {":dailyaction", false, true, true, false},
        {"", true, true, false, true},
        {"0", false, false, false, false},
        {"1010", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("arguments '") + c.arguments + "'" + (c.startUpOff ? ", StartUp 1" : ""));
        NewFakes();
        if (c.startUpOff)
            store->ints[{"Tip", "StartUp"}] = 1;

        WindowWatch watch(kTipTitle, [&](HWND tip) {
            EXPECT_EQ(IsWindowVisible(MainWindow()) != FALSE, c.visible);
            char text[256] = {};
            GetDlgItemTextA(tip, 1003, text, sizeof text);
            EXPECT_STREQ(text, "The first tip");
            EXPECT_EQ(GetWindow(tip, GW_OWNER), MainWindow());
            // Nothing of the command line's yet: neither the hot keys nor the daily actions.
            EXPECT_TRUE(hotKeys->registered.empty());
            EXPECT_FALSE(Pending(MainWindow(), kDailyActions));
            // Escape: the start-up choice stays as it was.
            PostMessageA(tip, WM_COMMAND, IDCANCEL, 0);
        });
        ASSERT_TRUE(Start(c.arguments));
        EXPECT_EQ(watch.Seen(), c.tip);
        EXPECT_EQ(hotKeys->registered.size(), 1u) << "the stored hot key";
        EXPECT_EQ(hotKeys->mainWindow, reinterpret_cast<std::uintptr_t>(MainWindow())) << "holds the hot keys";
        EXPECT_EQ(Pending(MainWindow(), kDailyActions), std::string(c.arguments) == ":dailyaction");
        EXPECT_EQ(store->ints.count({"Tip", "StartUp"}), c.startUpOff ? 1u : 0u);
        // The tip's position is kept for the next showing whenever it was made.
        EXPECT_EQ(store->ints.count({"Tip", "FilePos"}), c.offered ? 1u : 0u);
        EXPECT_EQ(EndApp(), 0);
    }
}

TEST_F(SchedulerAppTest, AnEndAskedForWhileTheStartUpTipIsOpenEndsTheProgramCleanly) {
    WindowWatch watch(kTipTitle, [&](HWND) {
        ASSERT_TRUE(termination->request);
        termination->request("Ctrl+C in the console");
    });
    ASSERT_TRUE(Start(""));
    EXPECT_TRUE(watch.Seen());
    EXPECT_EQ(MainWindow(), nullptr) << "the window outlived the end";
    // The rest of start-up did not run on a window that is gone.
    EXPECT_TRUE(hotKeys->registered.empty());
    EXPECT_EQ(EndApp(), 0) << "the loop did not end at once";
    const std::string log = Log();
    EXPECT_EQ(log.find("Quillmere Closing..."), log.rfind("Quillmere Closing...")) << log;
    EXPECT_NE(log.find("Quillmere Closing..."), std::string::npos) << log;
    // Who asked, just before.
    EXPECT_NE(log.find("Quillmere Ending: Ctrl+C in the console\r\n"), std::string::npos) << log;
    EXPECT_LT(log.find("Quillmere Ending: "), log.find("Quillmere Closing...")) << log;
}

// A WM_QUIT that the main window's end did not post (another program's, a hook's) ends the
// loop; the program says so and still closes through the closing steps.
TEST_F(SchedulerAppTest, AQuitFromElsewhereIsSaidAndClosesThroughTheClosingSteps) {
    store->ints[{"Tip", "StartUp"}] = 1;
    ASSERT_TRUE(Start(":silent"));
    PostQuitMessage(7);
    EXPECT_EQ(app->Run(), 7);
    EXPECT_EQ(MainWindow(), nullptr);
    // The quit the window's end posts in turn is nobody's now.
    MSG left{};
    while (PeekMessageA(&left, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    app.reset();
    const std::string log = Log();
    const size_t ending = log.find("Quillmere Ending: its message loop ended (WM_QUIT from elsewhere)\r\n");
    ASSERT_NE(ending, std::string::npos) << log;
    EXPECT_EQ(log.find("Quillmere Closing..."), log.rfind("Quillmere Closing...")) << log;
    EXPECT_LT(ending, log.find("Quillmere Closing...")) << log;
}

TEST_F(SchedulerAppTest, EveryCommandOfTheVocabularyHasAHandlerAndOnlyItsRuleGreysIt) {
    store->ints[{"Tip", "StartUp"}] = 1;
    ASSERT_TRUE(Start(":silent"));
    CCommandRouter& commands = app->MainFrame()->Commands();
    Strings greyed;
    for (const VocabularyEntry& entry : kVocabulary) {
        if (!entry.id)
            continue;
        EXPECT_TRUE(commands.HasHandler(entry.id)) << entry.id << " " << entry.text;
        if (!commands.State(entry.id).enabled)
            greyed.push_back(std::to_string(entry.id));
    }
    // No row to edit or delete, and a system without the settings pages.
    EXPECT_EQ(greyed,
              (Strings{"32810", "32811", "32822", "32792", "32793", "32795", "32796", "32794", "32797", "32798"}));
    // A system that has the pages enables them when their menu opens.
    system->openable = {SettingsPage::PowerOptions, SettingsPage::DesktopBackground};
    EXPECT_TRUE(commands.State(32792).enabled);
    EXPECT_TRUE(commands.State(32798).enabled);
    EXPECT_FALSE(commands.State(32793).enabled);
    EXPECT_TRUE(commands.Run(32798));
    EXPECT_EQ(system->opened, std::vector<SettingsPage>{SettingsPage::DesktopBackground});
}

TEST_F(SchedulerAppTest, TheAccessoriesOpenOwnedByTheMainWindow) {
    store->ints[{"Tip", "StartUp"}] = 1;
    software->names = {"Zed", "Atom"};
    ASSERT_TRUE(Start(""));
    const HWND main = MainWindow();
    struct Case {
        UINT command;
        const char* title;
        int field;
        const char* shown;
    };
    const Case cases[] = {
        {32784, kTipTitle, 1003, "The first tip"},
        {32814, "Quillmere - Installed Softwares", 1035, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        WindowWatch watch(c.title, [&](HWND dialog) {
            EXPECT_EQ(GetWindow(dialog, GW_OWNER), main);
            EXPECT_FALSE(IsWindowEnabled(main)) << "not modal";
            if (c.shown) {
                char text[256] = {};
                GetDlgItemTextA(dialog, c.field, text, sizeof text);
                EXPECT_STREQ(text, c.shown);
            } else {
                EXPECT_EQ(ListBoxLine(GetDlgItem(dialog, c.field), 0), "Atom");
            }
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        // The command as the menu sends it.
        SendMessageA(main, WM_COMMAND, c.command, 0);
        EXPECT_TRUE(watch.Seen());
    }
    // "Close" kept the tip's box as it was shown: cleared, since StartUp was 1.
    EXPECT_EQ((store->ints[{"Tip", "StartUp"}]), 1);
}

// The about box opens in the middle of the main window, wherever that stands.
TEST_F(SchedulerAppTest, TheAboutBoxOpensInTheMiddleOfTheMainWindow) {
    store->ints[{"Tip", "StartUp"}] = 1;
    ASSERT_TRUE(Start(""));
    const HWND main = MainWindow();
    SetWindowPos(main, nullptr, 300, 200, 700, 500, SWP_NOZORDER);
    RECT owner{};
    GetWindowRect(main, &owner);
    WindowWatch watch("About Quillmere", [&](HWND about) {
        EXPECT_EQ(GetWindow(about, GW_OWNER), main);
        RECT box{};
        GetWindowRect(about, &box);
        EXPECT_NEAR((box.left + box.right) / 2, (owner.left + owner.right) / 2, 1);
        EXPECT_NEAR((box.top + box.bottom) / 2, (owner.top + owner.bottom) / 2, 1);
        PostMessageA(about, WM_COMMAND, IDOK, 0);
    });
    SendMessageA(main, WM_COMMAND, 57664, 0);
    EXPECT_TRUE(watch.Seen());
}

TEST_F(SchedulerAppTest, StartWithSessionWritesTheEntryForThisProgramAndWarnsWhenTheSystemRefuses) {
    store->ints[{"Tip", "StartUp"}] = 1;
    ASSERT_TRUE(Start(":silent"));
    CCommandRouter& commands = app->MainFrame()->Commands();
    EXPECT_FALSE(commands.State(32831).checked);
    EXPECT_TRUE(commands.Run(32831));
    EXPECT_EQ(autostart->path, folder.File("Quillmere.exe"));
    EXPECT_TRUE(commands.State(32831).checked);
    EXPECT_EQ((store->ints[{"Settings", "Start With Session"}]), 1);

    autostart->failure = std::make_error_code(std::errc::permission_denied);
    EXPECT_TRUE(commands.Run(32831));
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text.rfind("Quillmere could not remove itself", 0), 0u) << boxes.seen[0].text;
    EXPECT_EQ(boxes.seen[0].title, "Quillmere");
    EXPECT_EQ(boxes.seen[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_TRUE(commands.State(32831).checked);
    EXPECT_EQ((store->ints[{"Settings", "Start With Session"}]), 1);
}

// The clock set while the program waits in the tray: what fell due in the skipped time
// fires once at the change, nothing fires twice when the clock is set back over it, and
// the clock sleeps as planned from the time it was set to.
TEST_F(SchedulerAppTest, AWallClockSetForwardOrBackFiresWhatItSkippedOnceAndNothingTwice) {
    store->ints[{"Tip", "StartUp"}] = 1;
    ownedClock = std::make_unique<FakeClock>();
    FakeClock& clock = *ownedClock;
    const FakeDateTimeText texts;
    // 22:01:02, the start of a second: a tick lands 2 ms into the second planned for it.
    const Moment start = clock.Now();
    const auto delayTo = [](int seconds) { return seconds * 1000 + CSecondTicker::kOffsetMs; };
    const auto entry = [&](ActionCode code, int in) {
        return std::to_string(code) + " 1 " + texts.FormatDateTime(start.AddSeconds(in)) + "\r\r\n";
    };
    TempFolder::Write(folder.File("Actions.txt"), entry(action::Hibernate, 70) + entry(action::StandBy, 600));
    TempFolder::Write(folder.File("Quillmere_Daily_Actions.txt"),
                      texts.FormatTime(start.AddSeconds(80)) + "\r\nStandby Computer\tnap\r\n");
    ASSERT_TRUE(Start(":silent"));
    win32::CMainFrame& frame = *app->MainFrame();
    const HWND main = frame.Handle();
    ASSERT_FALSE(IsWindowVisible(main));
    // The actions go ahead without their countdown.
    frame.SetConfirmationSwitch(0);

    const auto runPosted = [] {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
    };
    const auto setClock = [&](int to) {
        clock.Set(start.AddSeconds(to));
        SendMessageA(main, WM_TIMECHANGE, 0, 0);
        runPosted();
    };
    // A tick when the clock was planned for.
    const auto tick = [&] {
        clock.Advance(frame.ClockDelay() / 1000);
        SendMessageA(main, WM_TIMER, win32::kClockTimerId, 0);
        runPosted();
    };
    const auto done = [this] {
        std::vector<PowerKind> kinds;
        for (const FakePower::Call& call : power->calls)
            kinds.push_back(call.kind);
        return kinds;
    };

    // The first tick comes at the next second. Then, with nobody watching, the clock
    // sleeps until the next minute's start, and then until the entry.
    EXPECT_EQ(frame.ClockDelay(), delayTo(1));
    tick();
    EXPECT_EQ(frame.ClockDelay(), delayTo(58 - 1));
    tick();
    EXPECT_EQ(frame.ClockDelay(), delayTo(70 - 58));

    // Forward over the entry and the daily time: both run at the change, each once.
    setClock(100);
    EXPECT_EQ(done(), (std::vector<PowerKind>{PowerKind::StandBy, PowerKind::Hibernate}));
    tick();
    EXPECT_EQ(done().size(), 2u);

    // Back over them: planned from the time set, the daily time is 20 s off again; the
    // ticks pass it and the next minute's start without running anything again.
    setClock(60);
    EXPECT_EQ(frame.ClockDelay(), delayTo(20));
    while (clock.Now().WholeSeconds() < start.WholeSeconds() + 120)
        tick();
    EXPECT_EQ(done().size(), 2u);

    // An hour forward: the other entry fell due in it.
    setClock(3600);
    EXPECT_EQ(done(), (std::vector<PowerKind>{PowerKind::StandBy, PowerKind::Hibernate, PowerKind::StandBy}));
    EXPECT_EQ(TempFolder::Read(folder.File("Actions.txt")), "");
}

// An unreadable daily actions file: the start says so once, in a box over the main window
// and in the log; the dialog then takes no change and says why, and the file stays as it
// was, also at the end.
TEST_F(SchedulerAppTest, ADailyFileThatCannotBeReadIsToldAtTheStartAndTakesNoChange) {
    store->ints[{"Tip", "StartUp"}] = 1;
    const std::string path = folder.File("Quillmere_Daily_Actions.txt");
    const std::string stored = "6:00:00 AM\r\nLogOff\tmorning\r\n";
    TempFolder::Write(path, stored);
    ownedFiles = std::make_unique<DailyFileRefused>();
    ASSERT_TRUE(Start(":silent"));
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].owner, MainWindow());
    EXPECT_EQ(boxes.seen[0].style, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(boxes.seen[0].text,
              daily::texts::LoadFailureMessage(path, std::make_error_code(std::errc::permission_denied)));
    EXPECT_EQ(boxes.seen[0].text.rfind("The daily actions could not be read from\n" + path + "\n", 0), 0u)
        << boxes.seen[0].text;
    const std::string log = Log();
    EXPECT_NE(log.find(" Quillmere_Daily_Actions.txt could not be read ("), std::string::npos) << log;

    WindowWatch watch(daily::texts::kTitle, [&](HWND dialog) {
        SendMessageA(GetDlgItem(dialog, IDC_DAILY_ACTION), CB_SETCURSEL, 0, 0);
        SendMessageA(GetDlgItem(dialog, IDC_DAILY_ADD), BM_CLICK, 0, 0);
        EXPECT_EQ(SendMessageA(GetDlgItem(dialog, IDC_DAILY_LIST), LVM_GETITEMCOUNT, 0, 0), 0);
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    SendMessageA(MainWindow(), WM_COMMAND, kDailyActions, 0);
    EXPECT_TRUE(watch.Seen());
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[1].text.rfind("The daily actions could not be saved to\n" + path + "\n", 0), 0u)
        << boxes.seen[1].text;
    EXPECT_NE(
        boxes.seen[1].text.find("No change made here is in effect or saved while Quillmere cannot read the file."),
        std::string::npos)
        << boxes.seen[1].text;
    EXPECT_EQ(EndApp(), 0);
    EXPECT_EQ(TempFolder::Read(path), stored);
}

// Deleting the daily "Resume Computer" cancels its wake timers at once, and one added is
// armed as it is added, before any tick.
TEST_F(SchedulerAppTest, TheDailyListsChangesArmAndDisarmTheWakeTimersAtOnce) {
    store->ints[{"Tip", "StartUp"}] = 1;
    ownedClock = std::make_unique<FakeClock>();
    ownedWakeTimers = std::make_unique<FakeWakeTimers>();
    const FakeWakeTimers& wake = *ownedWakeTimers;
    TempFolder::Write(folder.File("Quillmere_Daily_Actions.txt"), "6:00:00 AM\r\nResume Computer\t\r\n");
    ASSERT_TRUE(Start(":silent"));
    const HWND main = MainWindow();
    // A tick: its refresh is posted.
    SendMessageA(main, WM_TIMER, win32::kClockTimerId, 0);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
    const auto at = [](int day, int hour) { return Moment::FromCivil(2010, 12, day, hour, 0, 0); };
    ASSERT_EQ(wake.Live(), (std::vector<Moment>{at(17, 6), at(18, 6)}));

    WindowWatch watch(daily::texts::kTitle, [&](HWND dialog) {
        LVITEMA row{};
        row.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        row.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(GetDlgItem(dialog, IDC_DAILY_LIST), LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&row));
        boxes.answers = {IDYES};
        SendMessageA(GetDlgItem(dialog, IDC_DAILY_DELETE), BM_CLICK, 0, 0);
        EXPECT_TRUE(wake.Live().empty());

        const HWND choice = GetDlgItem(dialog, IDC_DAILY_ACTION);
        const LRESULT resume = SendMessageA(choice, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>("Resume Computer"));
        SendMessageA(choice, CB_SETCURSEL, static_cast<WPARAM>(resume), 0);
        SYSTEMTIME seven{};
        seven.wYear = 2010;
        seven.wMonth = 12;
        seven.wDay = 17;
        seven.wHour = 7;
        SendMessageA(GetDlgItem(dialog, IDC_DAILY_TIME), DTM_SETSYSTEMTIME, GDT_VALID,
                     reinterpret_cast<LPARAM>(&seven));
        SendMessageA(GetDlgItem(dialog, IDC_DAILY_ADD), BM_CLICK, 0, 0);
        EXPECT_EQ(wake.Live(), (std::vector<Moment>{at(17, 7), at(18, 7)}));
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    SendMessageA(main, WM_COMMAND, kDailyActions, 0);
    EXPECT_TRUE(watch.Seen());
    EXPECT_EQ(EndApp(), 0);
}

// Changes of the schedule that could not be saved: the user's Exit from the tray says in
// a box that they are lost before the window goes, and the end logs and prints it; the
// end of the session has nobody to answer a box, and logs and prints it.
TEST_F(SchedulerAppTest, ChangesThatCouldNotBeSavedAreToldAtTheUsersExitAndAtEveryEnd) {
    const std::string reason = std::make_error_code(std::errc::no_space_on_device).message();
    for (const bool byUser : {true, false}) {
        SCOPED_TRACE(byUser ? "the tray's Exit" : "the end of the session");
        NewFakes();
        store->ints[{"Tip", "StartUp"}] = 1;
        ownedClock = std::make_unique<FakeClock>();
        const std::string stored =
            "5 1 " + FakeDateTimeText().FormatDateTime(ownedClock->Now().AddSeconds(3600)) + "\r\r\n";
        TempFolder::Write(folder.File("Actions.txt"), stored);
        TempFolder::Write(folder.File("Quillmere.txt"), "");
        auto files = std::make_unique<FakeFileSystem>();
        files->writeError = std::make_error_code(std::errc::no_space_on_device);
        ownedFiles = std::move(files);
        boxes.seen.clear();
        ASSERT_TRUE(Start(":silent"));
        const HWND main = MainWindow();

        boxes.answers = {IDYES};
        SendMessageA(main, WM_COMMAND, cmd::kDeleteAll, 0);
        ::testing::internal::CaptureStderr();
        SendMessageA(main, byUser ? WM_COMMAND : WM_QUERYENDSESSION, byUser ? cmd::kTrayExit : 0, 0);
        const UINT_PTR guard = SetTimer(nullptr, 0, 20000, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(99); });
        EXPECT_EQ(app->Run(), 0);
        KillTimer(nullptr, guard);
        app.reset();
        const std::string printed = ::testing::internal::GetCapturedStderr();

        std::size_t exitBoxes = 0;
        for (const win32::MessageBoxRequest& box : boxes.seen)
            exitBoxes += box.text.find("Quillmere ends now, and the changes that could not be saved are lost.") !=
                                 std::string::npos
                             ? 1
                             : 0;
        EXPECT_EQ(exitBoxes, byUser ? 1u : 0u);
        EXPECT_EQ(printed, "Quillmere: the scheduled actions could not be saved to " + folder.Path() + "\\Actions.txt" +
                               " (" + reason + "); the changes that could not be saved are lost.\n");
        const std::string log = Log();
        const std::string line = "Actions.txt could not be saved (" + reason + ")\r\n";
        std::size_t lines = 0;
        for (auto at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++lines;
        // The failed change, and the end.
        EXPECT_EQ(lines, 2u) << log;
        EXPECT_EQ(TempFolder::Read(folder.File("Actions.txt")), stored);
    }
}
