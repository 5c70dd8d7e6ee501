// CWin32HotKeys on a window of the test's own: the stored hot keys registered with the
// system through CSystemWideKeys, the system's refusal of a combination already held, and
// WM_HOTKEY reaching the real engine through the handler.

#include <gtest/gtest.h>

// The core's headers first: windows.h would rename their ReplaceFile to ReplaceFileA.
#include "fakes/FakeServices.h"
#include "fakes/ScriptedEngine.h"
#include "hotkeys/HotKeyRoutes.h"
#include "hotkeys/SystemWideKeys.h"
#include "settings/SettingsKeys.h"

#include "platform/windows/Win32HotKeys.h"

#include <string>
#include <vector>

using namespace quillmere;
using namespace quillmere::test;
using Strings = std::vector<std::string>;

namespace {

constexpr unsigned kKeyS = 'S';
constexpr unsigned kCtrlAlt = MOD_CONTROL | MOD_ALT;

// A plain top-level window that counts the WM_HOTKEY messages its own procedure sees.
class HotKeyWindow {
public:
    HotKeyWindow() {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &Procedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "QuillmereTestHotKeys";
        RegisterClassA(&windowClass);
        window = CreateWindowExA(0, windowClass.lpszClassName, "hot keys", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    ~HotKeyWindow() {
        if (IsWindow(window))
            DestroyWindow(window);
    }
    static void Serve() {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
    }

    HWND window = nullptr;
    static inline int ownHotKeys = 0;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_HOTKEY)
            ++ownHotKeys;
        return DefWindowProcA(window, message, wParam, lParam);
    }
};

// Whether the system would still give the combination to someone else.
bool IsFree(const HotKeyCombination& combination) {
    if (!RegisterHotKey(nullptr, 0xBFF0, combination.modifiers, combination.virtualKey))
        return false;
    UnregisterHotKey(nullptr, 0xBFF0);
    return true;
}

struct Win32HotKeysTest : ::testing::Test, FakeServices {
    Win32HotKeysTest() { winHotKeys.SetMainWindow(window.window); }
    ~Win32HotKeysTest() override {
        for (const HotKeyEntry& entry : HotKeyTable())
            UnregisterHotKey(window.window, entry.id);
    }

    int Stored(const std::string& entry) const {
        const auto found = store.ints.find({keys::kSettings, entry});
        return found == store.ints.end() ? -1 : found->second;
    }

    HotKeyWindow window;
    CWin32HotKeys winHotKeys;
};

TEST_F(Win32HotKeysTest, TheStoredHotKeysAreHeldByTheWindowUntilUnregistered) {
    store.ints[{keys::kSettings, "ShutDown Computer Key"}] = static_cast<int>(kKeyS);
    store.ints[{keys::kSettings, "ShutDown Computer Mod"}] = static_cast<int>(kCtrlAlt);
    // Only the low 16 bits count.
    store.ints[{keys::kSettings, "Turn Off Monitor Key"}] = 0x10000 + VK_F9;
    store.ints[{keys::kSettings, "Turn Off Monitor Mod"}] = MOD_SHIFT;
    CSystemWideKeys keys(settings, winHotKeys);
    keys.LoadHotKeys();
    EXPECT_FALSE(IsFree({kKeyS, kCtrlAlt}));
    EXPECT_FALSE(IsFree({VK_F9, MOD_SHIFT}));
    keys.UnregisterHotKeys();
    EXPECT_TRUE(IsFree({kKeyS, kCtrlAlt}));
    EXPECT_TRUE(IsFree({VK_F9, MOD_SHIFT}));
}

TEST_F(Win32HotKeysTest, ACombinationGivenTwiceGoesToTheEarlierEntryAndTheLaterIsReported) {
    std::vector<HotKeyCombination> combinations(HotKeyTable().size());
    combinations.front() = {kKeyS, kCtrlAlt};  // "Close IE Windows"
    combinations.back() = {kKeyS, kCtrlAlt};   // "ShutDown Computer"
    Strings reports;
    CSystemWideKeys keys(settings, winHotKeys);
    keys.UnregisterHotKeys();
    keys.SaveHotKeys(combinations, [&](const std::string& message) { reports.push_back(message); });
    EXPECT_EQ(reports, Strings{"Could not Register Hot Key for ShutDown Computer.\nDo Try Some Other Hot Key."});
    EXPECT_EQ(Stored("Close IE Windows Key"), static_cast<int>(kKeyS));
    EXPECT_EQ(Stored("Close IE Windows Mod"), static_cast<int>(kCtrlAlt));
    EXPECT_EQ(Stored("ShutDown Computer Key"), 0);
    EXPECT_EQ(Stored("ShutDown Computer Mod"), 0);
    EXPECT_FALSE(IsFree({kKeyS, kCtrlAlt}));
}

TEST_F(Win32HotKeysTest, AHotKeyReachesTheEngineAndTheWindowStillSeesIt) {
    ScriptedEngine engine{services};
    engine.confirmations = {false};
    winHotKeys.SetHandler([&engine](int id) { engine.HandleHotKey(HotKeyActionCode(id)); });
    HotKeyWindow::ownHotKeys = 0;
    PostMessageA(window.window, WM_HOTKEY, 1015, MAKELPARAM(kCtrlAlt, kKeyS));
    HotKeyWindow::Serve();
    EXPECT_EQ(engine.events, Strings{"confirm ShutDown Computer"});
    EXPECT_EQ(HotKeyWindow::ownHotKeys, 1);
}

TEST_F(Win32HotKeysTest, NothingRegistersWithoutAWindow) {
    {
        HotKeyWindow gone;
        CWin32HotKeys lost;
        lost.SetMainWindow(gone.window);
        DestroyWindow(gone.window);
        EXPECT_EQ(lost.Register(1015, {kKeyS, kCtrlAlt}), HotKeyResult::Taken);
    }
    CWin32HotKeys none;
    EXPECT_EQ(none.Register(1015, {kKeyS, kCtrlAlt}), HotKeyResult::Taken);
    EXPECT_TRUE(IsFree({kKeyS, kCtrlAlt}));
}

}  // namespace
