// The hot keys dialog from its template, driven with window messages inside its own modal
// loop, over the settings in memory and hot keys that behave as the system's; the message
// boxes answered by a script. CHotKeysController's tests hold what OK, Cancel and "Clr" do;
// these show the controls reach it.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "commands/CommandIds.h"
#include "fakes/FakeServices.h"
#include "hotkeys/HotKeyTable.h"
#include "hotkeys/SystemWideKeys.h"
#include "hotkeys/win32/DlgSystemWideKeys.h"
#include "hotkeys/win32/HotKeysResources.h"
#include "settings/SettingsKeys.h"
#include "shared/win32/Win32Script.h"

using namespace quillmere;
using namespace quillmere::test;
using Strings = std::vector<std::string>;

namespace {

constexpr UINT kRunScript = WM_APP + 7;
constexpr WORD kCtrlAltS = MAKEWORD('S', HOTKEYF_CONTROL | HOTKEYF_ALT);

class DrivenDialog : public win32::CDlgSystemWideKeys {
public:
    using CDlgSystemWideKeys::CDlgSystemWideKeys;

    INT_PTR Run(std::function<void(DrivenDialog&)> run) {
        script = std::move(run);
        return DoModal(nullptr);
    }

    void Click(int id) { SendMessageA(Item(id), BM_CLICK, 0, 0); }
    WORD HotKey(int id) const { return static_cast<WORD>(SendMessageA(Item(id), HKM_GETHOTKEY, 0, 0)); }
    void SetHotKey(int id, WORD value) { SendMessageA(Item(id), HKM_SETHOTKEY, value, 0); }

    std::function<void(DrivenDialog&)> script;
    bool ended = false;

protected:
    void OnCommand(int id, int notifyCode) override {
        CDlgSystemWideKeys::OnCommand(id, notifyCode);
        ended = ended || id == IDOK || id == IDCANCEL;
    }
    bool OnInitDialog() override {
        const bool focus = CDlgSystemWideKeys::OnInitDialog();
        PostMessageA(Handle(), kRunScript, 0, 0);
        return focus;
    }
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override {
        if (message != kRunScript)
            return CDlgSystemWideKeys::OnMessage(message, wParam, lParam, result);
        if (script)
            script(*this);
        if (!ended)
            End(IDCANCEL);
        return true;
    }
};

// A hidden window in the main window's place that records the commands posted to it.
class CommandWindow {
public:
    CommandWindow() {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &Procedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "QuillmereTestCommands";
        RegisterClassA(&windowClass);
        window = CreateWindowExA(0, windowClass.lpszClassName, "main", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
        commands.clear();
    }
    ~CommandWindow() { DestroyWindow(window); }

    HWND window = nullptr;
    static inline Strings commands;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_COMMAND)
            commands.push_back(std::to_string(wParam) + " " + std::to_string(lParam));
        return DefWindowProcA(window, message, wParam, lParam);
    }
};

std::set<std::string> ControlTexts(HWND dialog) {
    std::set<std::string> texts;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        texts.insert(WindowText(child));
    return texts;
}

struct HotKeysDialogTest : ::testing::Test, FakeServices {
    win32::CDlgSystemWideKeys::Services Services() { return {settings, hotKeys, main.window}; }
    void Store(const char* entry, int key, int modifiers) {
        store.ints[{keys::kSettings, std::string(entry) + " Key"}] = key;
        store.ints[{keys::kSettings, std::string(entry) + " Mod"}] = modifiers;
    }
    std::string Stored(const char* entry) const {
        const auto read = [this](const std::string& name) {
            const auto found = store.ints.find({keys::kSettings, name});
            return found == store.ints.end() ? std::string("-") : std::to_string(found->second);
        };
        return read(std::string(entry) + " Key") + "/" + read(std::string(entry) + " Mod");
    }

    CommandWindow main;
    ScriptedBoxes boxes;
};

}  // namespace

TEST_F(HotKeysDialogTest, OpensWithItsTextsAndTheStoredKeysAndRegistersThemAgain) {
    Store("ShutDown Computer", 'S', MOD_CONTROL | MOD_ALT);
    Store("Turn Off Monitor", VK_F9, MOD_SHIFT);
    DrivenDialog dialog(Services());
    dialog.Run([&](DrivenDialog& d) {
        EXPECT_EQ(WindowText(d.Handle()), "Quillmere - System Wide Hot Key");
        const std::set<std::string> texts = ControlTexts(d.Handle());
        for (const char* text : {hotkey::texts::kIntro, hotkey::texts::kComputerGroup, hotkey::texts::kOthersGroup,
                                 hotkey::texts::kBrowserGroup, hotkey::texts::kCreateShortcut, hotkey::texts::kNote})
            EXPECT_TRUE(texts.count(text)) << text;
        for (const HotKeyEntry& entry : HotKeyTable()) {
            EXPECT_TRUE(texts.count(entry.label)) << entry.label;
            EXPECT_EQ(WindowText(d.Item(entry.clearButtonId)), hotkey::texts::kClear) << entry.entryName;
            char className[64] = {};
            GetClassNameA(d.Item(entry.id), className, sizeof className);
            EXPECT_STREQ(className, HOTKEY_CLASSA) << entry.entryName;
        }
        EXPECT_EQ(d.HotKey(IDC_HOTKEY_SHUTDOWN), kCtrlAltS);
        EXPECT_EQ(d.HotKey(IDC_HOTKEY_MONITOR_OFF), MAKEWORD(VK_F9, HOTKEYF_SHIFT));
        EXPECT_EQ(d.HotKey(IDC_HOTKEY_CLOSE_IE), 0);
    });
    EXPECT_EQ(hotKeys.events, (Strings{"register 1007 120/4", "register 1015 83/3"}));
}

TEST_F(HotKeysDialogTest, OkRegistersAndStoresWhatTheControlsHoldAndCancelNothing) {
    struct Case {
        std::string name;
        bool heldElsewhere;
        std::function<void(DrivenDialog&)> change;
        int press;
        std::string stored;
        Strings boxes;
    };
    const std::string refused = "Could not Register Hot Key for ShutDown Computer.\nDo Try Some Other Hot Key.";
    const std::vector<Case> cases = {
        {"Ctrl+Alt+S and OK",
         false,
         [](DrivenDialog& d) { d.SetHotKey(IDC_HOTKEY_SHUTDOWN, kCtrlAltS); },
         IDOK,
         "83/3",
         {}},
        {"Clr and OK", false, [](DrivenDialog& d) { d.Click(IDC_HOTKEY_SHUTDOWN_CLEAR); }, IDOK, "0/0", {}},
        {"a change and Cancel",
         false,
         [](DrivenDialog& d) { d.SetHotKey(IDC_HOTKEY_SHUTDOWN, MAKEWORD(VK_F9, HOTKEYF_ALT)); },
         IDCANCEL,
         "76/1",
         {}},
        {"a key another program holds",
         true,
         [](DrivenDialog& d) { d.SetHotKey(IDC_HOTKEY_SHUTDOWN, kCtrlAltS); },
         IDOK,
         "0/0",
         {refused}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.ints.clear();
        hotKeys.registered.clear();
        hotKeys.taken.clear();
        boxes.seen.clear();
        // Alt+L, held since the start.
        Store("ShutDown Computer", 'L', MOD_ALT);
        hotKeys.Register(1015, {'L', MOD_ALT});
        if (c.heldElsewhere)
            hotKeys.taken.insert({'S', MOD_CONTROL | MOD_ALT});
        hotKeys.events.clear();

        DrivenDialog dialog(Services());
        const INT_PTR result = dialog.Run([&](DrivenDialog& d) {
            c.change(d);
            d.Click(c.press);
        });
        EXPECT_EQ(result, c.press);
        EXPECT_EQ(Stored("ShutDown Computer"), c.stored);
        EXPECT_EQ(boxes.Texts(), c.boxes);
        for (const auto& box : boxes.seen) {
            EXPECT_EQ(box.title, "Quillmere");
            EXPECT_EQ(box.style, static_cast<UINT>(MB_OK | MB_ICONWARNING));
        }
        // Cancel leaves the keys as they were: nothing unregistered, Alt+L still held.
        const bool unregistered =
            std::find(hotKeys.events.begin(), hotKeys.events.end(), "unregister 1015") != hotKeys.events.end();
        EXPECT_EQ(unregistered, c.press == IDOK);
        const HotKeyCombination altL{'L', MOD_ALT};
        if (c.press == IDCANCEL) {
            EXPECT_TRUE(hotKeys.registered.count(1015) && (hotKeys.registered.at(1015) == altL));
        } else if (c.stored == "0/0") {
            EXPECT_FALSE(hotKeys.registered.count(1015));
        }
        // Every other entry is stored as no hot key after OK.
        EXPECT_EQ(Stored("Close IE Windows"), c.press == IDOK ? "0/0" : "-/-");
    }
}

TEST_F(HotKeysDialogTest, CreateDesktopShortcutAsksTheMainWindowAndStaysOpen) {
    DrivenDialog dialog(Services());
    dialog.Run([&](DrivenDialog& d) {
        // Shown as the modal loop would, so that a dialog that ended would be hidden.
        ShowWindow(d.Handle(), SW_SHOW);
        d.Click(IDC_HOTKEY_CREATE_SHORTCUT);
        MSG message;
        while (PeekMessageA(&message, main.window, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        EXPECT_EQ(CommandWindow::commands, Strings{std::to_string(cmd::kDesktopShortcut) + " 0"});
        EXPECT_TRUE(IsWindowVisible(d.Handle()));
    });
    EXPECT_TRUE(store.ints.empty());
}
