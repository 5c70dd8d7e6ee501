// The Windows main frame in-process, over fake services, with a plain child in place of
// the schedule view: what its menu, accelerators, toolbar and status bar hold as built,
// row by row against the vocabulary the user must find.
#include <gtest/gtest.h>

#include "fakes/FakeServices.h"
#include "settings/SettingsKeys.h"
#include "shared/CommandVocabulary.h"

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/SecondTicker.h"
#include "commands/CommandIds.h"
#include "frame/win32/FrameMessages.h"
#include "frame/win32/MainFrame.h"

using namespace quillmere;
using namespace quillmere::test;
using Strings = std::vector<std::string>;

namespace {

struct MainFrameTest : ::testing::Test, FakeServices {
    MainFrameTest() : frame(services, nullptr) {
        created = frame.Create([](HWND parent) {
            return CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
        });
    }
    ~MainFrameTest() override { frame.Exit(); }

    std::string StatusText() const {
        char text[256] = {};
        SendMessageA(frame.StatusBar(), SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
        return text;
    }

    win32::CMainFrame frame;
    bool created = false;
};

std::string MenuText(HMENU menu, UINT position) {
    char text[256] = {};
    MENUITEMINFOA item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_STRING;
    item.dwTypeData = text;
    item.cch = sizeof text;
    GetMenuItemInfoA(menu, position, TRUE, &item);
    return text;
}

// One line per item: its id and text, or "separator".
Strings Items(HMENU popup) {
    Strings items;
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        MENUITEMINFOA item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_ID;
        GetMenuItemInfoA(popup, static_cast<UINT>(i), TRUE, &item);
        items.push_back((item.fType & MFT_SEPARATOR) ? std::string("separator")
                                                     : std::to_string(item.wID) + " " + MenuText(popup, i));
    }
    return items;
}

// The vocabulary's keys as an accelerator entry gives them, written out once more here.
const std::map<std::string, std::pair<BYTE, WORD>> kKeys = {
    {"Ctrl+N", {FCONTROL, 'N'}}, {"Ctrl+R", {FCONTROL, 'R'}}, {"Ctrl+W", {FCONTROL, 'W'}}, {"Ctrl+X", {FCONTROL, 'X'}},
    {"Alt+F7", {FALT, VK_F7}},   {"Del", {0, VK_DELETE}},     {"Enter", {0, VK_RETURN}},   {"F1", {0, VK_F1}},
};

std::string KeyText(const ACCEL& accel) {
    for (const auto& [text, key] : kKeys) {
        if (accel.fVirt == (FVIRTKEY | FNOINVERT | key.first) && accel.key == key.second)
            return text;
    }
    return "flags " + std::to_string(accel.fVirt) + " key " + std::to_string(accel.key);
}

}  // namespace

TEST_F(MainFrameTest, TheMenuIsTheVocabularyInOrder) {
    ASSERT_TRUE(created);
    const HMENU bar = GetMenu(frame.Handle());
    ASSERT_EQ(GetMenuItemCount(bar), static_cast<int>(std::size(kVocabularyPopups)));
    for (UINT i = 0; i < std::size(kVocabularyPopups); ++i) {
        const std::string popup = kVocabularyPopups[i];
        EXPECT_EQ(MenuText(bar, i), popup);
        Strings expected;
        for (const VocabularyEntry& entry : kVocabulary) {
            if (entry.menu == popup)
                expected.push_back(entry.id ? std::to_string(entry.id) + " " + entry.text : "separator");
        }
        EXPECT_EQ(Items(GetSubMenu(bar, static_cast<int>(i))), expected) << popup;
    }
}

TEST_F(MainFrameTest, TheAcceleratorsAreTheVocabularysKeys) {
    ASSERT_TRUE(created);
    const HACCEL table = frame.Accelerators();
    const int count = CopyAcceleratorTableA(table, nullptr, 0);
    std::vector<ACCEL> entries(static_cast<std::size_t>(count));
    CopyAcceleratorTableA(table, entries.data(), count);
    Strings bound;
    for (const ACCEL& accel : entries)
        bound.push_back(std::to_string(accel.cmd) + " " + KeyText(accel));

    Strings expected;
    for (const VocabularyEntry& entry : kVocabulary) {
        if (*entry.key)
            expected.push_back(std::to_string(entry.id) + " " + entry.key);
    }
    EXPECT_EQ(bound, expected);
    EXPECT_EQ(expected.size(), 8u);
    // Ctrl+W runs although no menu text shows it; F5 is shown and runs nothing.
    EXPECT_NE(std::find(bound.begin(), bound.end(), std::to_string(kKeyWithoutMenuText) + " Ctrl+W"), bound.end());
    for (const ACCEL& accel : entries)
        EXPECT_NE(accel.key, VK_F5) << accel.cmd;
}

TEST_F(MainFrameTest, KeysWorkOnlyWhileTheMainWindowIsActiveAndNoModalDialogIsOpen) {
    ASSERT_TRUE(created);
    const HWND main = frame.Handle();
    ShowWindow(main, SW_SHOW);
    const HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                       GetModuleHandleA(nullptr), nullptr);
    struct Case {
        const char* name;
        HWND active;
        bool enabled;  // a modal dialog disables the main window
        bool runs;
    };
    const Case cases[] = {
        {"the main window active", main, true, true},
        {"another window active", other, true, false},
        {"a modal dialog open", main, false, false},
    };
    const std::string homePage = settings.GetString(Setting::HomePage);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desktop.opened.clear();
        EnableWindow(main, c.enabled);
        SetActiveWindow(c.active);
        ASSERT_EQ(GetActiveWindow(), c.active);
        // F1, the home page, as the loop would get it for the window with the focus.
        MSG key{main, WM_KEYDOWN, VK_F1, 0x003B0001, 0, {0, 0}};
        EXPECT_EQ(frame.TranslateAccelerators(key), c.runs);
        EXPECT_EQ(desktop.opened, c.runs ? Strings{homePage} : Strings{});
    }
    EnableWindow(main, TRUE);
    DestroyWindow(other);
}

TEST_F(MainFrameTest, ToolbarButtonsTooltipsAndPromptsComeFromTheCommandTable) {
    ASSERT_TRUE(created);
    const HWND toolBar = frame.ToolBar();
    // The seven buttons in their groups, each with its own picture of the strip.
    Strings buttons;
    const auto count = SendMessageA(toolBar, TB_BUTTONCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        TBBUTTON button{};
        SendMessageA(toolBar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
        buttons.push_back((button.fsStyle & BTNS_SEP)
                              ? std::string("|")
                              : std::to_string(button.idCommand) + "@" + std::to_string(button.iBitmap));
    }
    EXPECT_EQ(buttons, (Strings{"32801@0", "32827@1", "|", "32799@2", "|", "32823@3", "|", "32811@4", "32810@5", "|",
                                "57664@6"}));
    BITMAP strip{};
    const auto pictures = static_cast<HBITMAP>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(128), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_TRUE(pictures && GetObjectA(pictures, sizeof strip, &strip));
    EXPECT_EQ(strip.bmWidth, 7 * 16);
    EXPECT_EQ(strip.bmHeight, 15);
    DeleteObject(pictures);

    const HWND tips = reinterpret_cast<HWND>(SendMessageA(toolBar, TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tips, nullptr);
    // A button's tip as its tooltip control shows it: asked of the toolbar, which asks the frame.
    for (const auto& [id, tip] :
         std::vector<std::pair<int, std::string>>{{32801, "Create New Scheduled Action(Ctrl+N)"},
                                                  {32827, "Create Action to be executed Daily"},
                                                  {57664, "About"}}) {
        char text[256] = {};
        TOOLINFOA tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = toolBar;
        tool.uId = static_cast<UINT_PTR>(id);
        tool.lpszText = text;
        SendMessageA(tips, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
        EXPECT_EQ(std::string(text), tip) << id;
    }
    for (const VocabularyEntry& entry : kVocabulary) {
        if (!entry.id)
            continue;
        SCOPED_TRACE(entry.id);
        const std::string tooltip = *entry.tooltip ? entry.tooltip : entry.prompt;
        // The tooltip as the toolbar's tooltip control asks the frame for it.
        NMTTDISPINFOA info{};
        info.hdr.hwndFrom = tips;
        info.hdr.idFrom = static_cast<UINT_PTR>(entry.id);
        info.hdr.code = TTN_GETDISPINFOA;
        SendMessageA(frame.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(std::string(info.lpszText ? info.lpszText : ""), tooltip);

        // The prompt while its menu item is highlighted, "Ready" once the menu closes.
        SendMessageA(frame.Handle(), WM_MENUSELECT, MAKEWPARAM(entry.id, MF_STRING),
                     reinterpret_cast<LPARAM>(GetMenu(frame.Handle())));
        EXPECT_EQ(StatusText(), entry.prompt);
        SendMessageA(frame.Handle(), WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        EXPECT_EQ(StatusText(), "Ready");
    }

    // Resting on a button shows its prompt; leaving it shows "Ready".
    NMTBHOTITEM hot{};
    hot.hdr.hwndFrom = toolBar;
    hot.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(toolBar));
    hot.hdr.code = TBN_HOTITEMCHANGE;
    hot.idNew = 32827;
    SendMessageA(frame.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&hot));
    EXPECT_EQ(StatusText(), "Create Daily Action");
    hot.dwFlags = HICF_LEAVING;
    SendMessageA(frame.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&hot));
    EXPECT_EQ(StatusText(), "Ready");
}

// A shell that starts again has lost every icon and broadcasts "TaskbarCreated": the
// frame puts its icon back, and a spurious broadcast leaves the icon it still holds.
// The user's Exit, from the File menu or the tray's menu, gives the user's exit handler
// its turn while the window is still there, once; the end of the session goes straight
// to the closing steps.
TEST_F(MainFrameTest, OnlyTheUsersExitRunsTheUserExitHandlerFirst) {
    const struct {
        const char* how;
        UINT message;
        WPARAM wParam;
        Strings steps;
    } cases[] = {
        {"File > Exit", WM_COMMAND, cmd::kExit, {"asked, open", "closing steps"}},
        {"the tray's Exit", WM_COMMAND, cmd::kTrayExit, {"asked, open", "closing steps"}},
        {"the end of the session", WM_QUERYENDSESSION, 0, {"closing steps"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        win32::CMainFrame ending(services, nullptr);
        ASSERT_TRUE(ending.Create([](HWND parent) {
            return CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
        }));
        Strings steps;
        ending.SetUserExitHandler([&] { steps.push_back(IsWindow(ending.Handle()) ? "asked, open" : "asked, gone"); });
        ending.SetClosingHandler([&] { steps.push_back("closing steps"); });
        const HWND window = ending.Handle();
        SendMessageA(window, c.message, c.wParam, 0);
        EXPECT_EQ(steps, c.steps);
        EXPECT_TRUE(ending.IsClosing());
        EXPECT_FALSE(IsWindow(window));
    }
    // Each end posted its quit to this thread's loop; later cases run loops of their own.
    MSG quit;
    while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

TEST_F(MainFrameTest, TheTrayIconComesBackWhenTheShellStartsAgain) {
    ASSERT_TRUE(created);
    const auto holds = [this] {
        NOTIFYICONDATAA data{};
        data.cbSize = NOTIFYICONDATAA_V2_SIZE;
        data.hWnd = frame.Handle();
        data.uID = 90;
        data.uFlags = NIF_TIP;
        lstrcpynA(data.szTip, "Quillmere", sizeof data.szTip);
        return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
    };
    ASSERT_TRUE(frame.HasTrayIcon());
    ASSERT_TRUE(holds());
    const UINT taskbarCreated = RegisterWindowMessageA("TaskbarCreated");

    SendMessageA(frame.Handle(), taskbarCreated, 0, 0);  // spurious: the icon is still there
    EXPECT_TRUE(frame.HasTrayIcon());
    EXPECT_TRUE(holds());

    NOTIFYICONDATAA gone{};
    gone.cbSize = NOTIFYICONDATAA_V2_SIZE;
    gone.hWnd = frame.Handle();
    gone.uID = 90;
    ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &gone));  // as a shell that ended would have
    ASSERT_FALSE(holds());
    SendMessageA(frame.Handle(), taskbarCreated, 0, 0);
    EXPECT_TRUE(frame.HasTrayIcon());
    EXPECT_TRUE(holds());
}

namespace {

// A frame on a desktop whose shell is not there (yet): it refuses the icon until told so.
class ShellLessFrame : public win32::CMainFrame {
public:
    using CMainFrame::CMainFrame;
    bool shellThere = false;

protected:
    bool NotifyShell(DWORD message, NOTIFYICONDATAA& data) override {
        return shellThere && CMainFrame::NotifyShell(message, data);
    }
};

HWND PlainClient(HWND parent) {
    return CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

// Without the shell's icon the window never leaves the user's reach: the close box and a
// start in the tray minimize it, and a shell that starts later takes it unless the user
// has brought it back meanwhile.
TEST(MainFrameWithoutShell, TheWindowIsMinimizedUntilTheShellHoldsItsIcon) {
    const UINT taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
    for (const bool silentStart : {true, false}) {
        SCOPED_TRACE(silentStart ? "a start in the tray" : "the close box");
        FakeServices world;
        ShellLessFrame frame(world.services, nullptr);
        ASSERT_TRUE(frame.Create(PlainClient));
        const HWND window = frame.Handle();
        const auto minimized = [window] { return IsWindowVisible(window) && IsIconic(window); };
        EXPECT_FALSE(frame.HasTrayIcon());
        EXPECT_EQ(frame.TrayMenu(), nullptr);

        if (silentStart) {
            frame.HideToTray();
            EXPECT_TRUE(minimized());
        } else {
            ShowWindow(window, SW_SHOW);
            SendMessageA(window, WM_CLOSE, 0, 0);
            EXPECT_TRUE(minimized());
            EXPECT_FALSE(frame.IsClosing());
            frame.ShowMainWindow();  // from the task bar, before the shell comes
            EXPECT_TRUE(IsWindowVisible(window) && !IsIconic(window));
        }
        frame.shellThere = true;
        SendMessageA(window, taskbarCreated, 0, 0);
        EXPECT_TRUE(frame.HasTrayIcon());
        EXPECT_NE(frame.TrayMenu(), nullptr);
        EXPECT_EQ(IsWindowVisible(window) != FALSE, !silentStart);

        frame.ShowMainWindow();
        SendMessageA(window, WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindowVisible(window));  // into the tray now
        frame.Exit();
    }
}

namespace {

// Runs what the frame posted to itself: the Refresh of a tick, the refresh on showing.
void RunPosted() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
}

// The frame's clock with a planner that sleeps `ahead` seconds while nobody watches.
struct PlannedClockTest : MainFrameTest {
    PlannedClockTest() {
        frame.SetWakePlanner([this](std::int64_t now, bool watched) {
            asked.push_back({now, watched});
            return watched ? now + 1 : now + ahead;
        });
        frame.SetRefreshHandler([this] {
            ++refreshes;
            if (onRefresh)
                onRefresh();
        });
    }
    // The fake clock stands at the start of a second: the tick lands 2 ms into the next.
    static std::int64_t DelayTo(std::int64_t seconds) { return seconds * 1000 + CSecondTicker::kOffsetMs; }
    void Tick() { SendMessageA(frame.Handle(), WM_TIMER, win32::kClockTimerId, 0); }

    struct Asked {
        std::int64_t now;
        bool watched;
    };
    std::vector<Asked> asked;
    std::int64_t ahead = 40;
    int refreshes = 0;
    std::function<void()> onRefresh;
};

}  // namespace

TEST_F(PlannedClockTest, TheClockTicksEverySecondWhileWatchedAndElseWhenThePlannerSays) {
    ASSERT_TRUE(created);
    // The refresh runs as the posted Refresh; until it has run the clock ticks every
    // second, and then it is planned with what the refresh changed (here: the next entry
    // is further off).
    Tick();
    EXPECT_EQ(frame.ClockDelay(), DelayTo(1));
    EXPECT_TRUE(asked.empty());
    onRefresh = [this] { ahead = 50; };
    RunPosted();
    EXPECT_EQ(refreshes, 1);
    ASSERT_FALSE(asked.empty());
    EXPECT_FALSE(asked.back().watched);
    EXPECT_EQ(frame.ClockDelay(), DelayTo(50));
    onRefresh = nullptr;
    // A tick in a second that already ticked only plans.
    const std::size_t plans = asked.size();
    Tick();
    EXPECT_EQ(asked.size(), plans + 1);
    EXPECT_EQ(frame.ClockDelay(), DelayTo(50));
    RunPosted();
    EXPECT_EQ(refreshes, 1);

    struct Case {
        const char* name;
        std::vector<int> shows;
        bool watched;
        int refreshes;  // run by the change: the times remaining of now for who looks again
    };
    const Case cases[] = {
        {"shown", {SW_SHOW}, true, 1},
        {"minimized", {SW_MINIMIZE}, false, 0},
        {"restored", {SW_RESTORE}, true, 1},
        {"hidden to the tray", {SW_HIDE}, false, 0},
        {"shown again", {SW_SHOW}, true, 1},
        {"minimized, then hidden", {SW_MINIMIZE, SW_HIDE}, false, 0},
        {"shown minimized", {SW_SHOWMINNOACTIVE}, false, 0},
    };
    const HWND window = frame.Handle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int show : c.shows)
            ShowWindow(window, show);
        ASSERT_EQ(IsWindowVisible(window) && !IsIconic(window), c.watched);
        asked.clear();
        refreshes = 0;
        RunPosted();
        EXPECT_EQ(refreshes, c.refreshes);
        EXPECT_EQ(frame.ClockDelay(), c.watched ? DelayTo(1) : DelayTo(50));
        for (const Asked& a : asked)
            EXPECT_EQ(a.watched, c.watched);
    }
}

TEST_F(PlannedClockTest, ASetWallClockTicksAtOnceAndPlansFromTheNewTime) {
    ASSERT_TRUE(created);
    Tick();
    RunPosted();
    const std::int64_t start = clock.Now().WholeSeconds();
    for (const long long step : {3600LL, -7200LL, 1LL}) {
        SCOPED_TRACE(step);
        clock.Set(clock.Now().AddSeconds(step));
        asked.clear();
        refreshes = 0;
        SendMessageA(frame.Handle(), WM_TIMECHANGE, 0, 0);
        RunPosted();
        EXPECT_EQ(refreshes, 1);
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back().now, clock.Now().WholeSeconds());
        EXPECT_EQ(frame.ClockDelay(), DelayTo(40));
    }
    EXPECT_EQ(clock.Now().WholeSeconds(), start - 3599);
}
