/*
 * Tests the logic behind the hot keys dialog without any widgets. A fake window holds the controls
 * as plain values and records warnings, posted commands and how it was closed, while the fake
 * services hold the settings and the registrations. A test stores keys, opens the controller,
 * changes the controls as a user would, then calls OK, Cancel or "Clr" and compares all three
 * sides: window, store and service.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands/CommandIds.h"
#include "fakes/FakeServices.h"
#include "hotkeys/HotKeyTable.h"
#include "hotkeys/HotKeysController.h"
#include "hotkeys/SystemWideKeys.h"
#include "settings/SettingsKeys.h"

using namespace quillmere;
using namespace quillmere::test;
using Strings = std::vector<std::string>;

namespace {

constexpr int kShutDown = 1015;
constexpr int kShutDownClear = 1016;
constexpr int kCloseIE = 1023;
constexpr int kHibernate = 1009;
// Control and Alt together are 3 and S is 83, so this is stored as 83/3; Alt + L below is 76/1.
const HotKeyCombination kCtrlAltS{'S', hotkey::kModControl | hotkey::kModAlt};
const HotKeyCombination kAltL{'L', hotkey::kModAlt};

// The dialog's twelve controls as values, its boxes and its end recorded.
class FakeKeysWindow : public IHotKeysWindow {
public:
    // Fails on an id that is not a hot key of the table, such as that of a "Clr" button.
    void ShowCombination(int hotKeyId, const HotKeyCombination& combination) override {
        EXPECT_NE(FindHotKey(hotKeyId), nullptr) << hotKeyId;
        controls[hotKeyId] = combination;
    }
    // A control that was never filled reads as empty instead of failing.
    HotKeyCombination Combination(int hotKeyId) const override {
        const auto found = controls.find(hotKeyId);
        return found == controls.end() ? HotKeyCombination() : found->second;
    }
    void Warn(const std::string& text) override { warnings.push_back(text); }
    // Asked as a condition, the optional tells whether it holds a value, not which one. So a
    // second Close fails even when the first was a Cancel, which leaves false in it.
    void Close(bool accepted) override {
        EXPECT_FALSE(closed) << "closed twice";
        closed = accepted;
    }
    void PostToMainWindow(int command) override { posted.push_back(command); }

    std::map<int, HotKeyCombination> controls;
    Strings warnings;
    // Empty while the window is open, then true after OK and false after Cancel.
    std::optional<bool> closed;
    std::vector<int> posted;
};

struct KeysControllerFixture : ::testing::Test, FakeServices {
    void Store(const char* entryName, int key, int mod) {
        store.ints[{keys::kSettings, std::string(entryName) + " Key"}] = key;
        store.ints[{keys::kSettings, std::string(entryName) + " Mod"}] = mod;
    }
    // "key/mod", "-/-" where nothing is stored.
    std::string Stored(const char* entryName) const {
        // Looks the value up without at(), so an entry that was never written shows as "-" and can
        // be told from a stored 0.
        const auto read = [this](const std::string& name) {
            const auto found = store.ints.find({keys::kSettings, name});
            return found == store.ints.end() ? std::string("-") : std::to_string(found->second);
        };
        return read(std::string(entryName) + " Key") + "/" + read(std::string(entryName) + " Mod");
    }
    CHotKeysController& Open() {
        // Warnings, posted commands and the end of an earlier opening must not carry over. The
        // object stays the same one and only its contents are replaced.
        window = FakeKeysWindow();
        controller = std::make_unique<CHotKeysController>(window, settings, hotKeys);
        controller->Open();
        return *controller;
    }

    // Declared before the controller, which works on it, and so destroyed after it.
    FakeKeysWindow window;
    std::unique_ptr<CHotKeysController> controller;
};

}  // namespace

TEST_F(KeysControllerFixture, OpeningShowsEveryStoredKeyAndRegistersThemAgain) {
    Store("ShutDown Computer", 'S', hotkey::kModControl | hotkey::kModAlt);
    Store("Turn Off Monitor", 0x74, hotkey::kModShift);
    Open();
    // All twelve controls are filled, those without a stored key too.
    ASSERT_EQ(window.controls.size(), HotKeyTable().size());
    EXPECT_EQ(window.controls.at(kShutDown), kCtrlAltS);
    EXPECT_EQ(window.controls.at(1007), (HotKeyCombination{0x74, hotkey::kModShift}));
    EXPECT_TRUE(window.controls.at(kCloseIE).IsEmpty());
    // One another program held at start-up may be free now.
    EXPECT_EQ(hotKeys.events, (Strings{"register 1007 116/4", "register 1015 83/3"}));
    EXPECT_FALSE(window.closed);
    // Opening stores nothing.
    EXPECT_EQ(store.ints.size(), 4u);
}

// Each case begins with Alt + L stored and held for ShutDown Computer, changes one thing, presses
// OK or Cancel, and compares the store, the warnings and what the service holds. A taken key is
// lost and stored as 0/0; one the service failed to take is not held either but stays stored.
TEST_F(KeysControllerFixture, OkRegistersAndStoresWhatTheControlsHoldAndCancelChangesNothing) {
    const std::string refused = "Could not Register Hot Key for ShutDown Computer.\nDo Try Some Other Hot Key.";
    const std::string serviceFailed =
        "Could not Register Hot Key for ShutDown Computer.\nThe desktop's shortcut service did not take it; it stays "
        "set and is tried again at the next start.";
    struct Case {
        const char* name;
        // What happens between opening and the button: an edit of the controls, a click on "Clr",
        // or a change in how the service will answer.
        std::function<void(CHotKeysController&, FakeKeysWindow&)> change;
        bool ok;
        std::string stored;
        Strings warnings;
        // Held for ShutDown afterwards; none: unregistered.
        std::optional<HotKeyCombination> held;
    };
    const Case cases[] = {
        {"a new key and OK",
         [](CHotKeysController&, FakeKeysWindow& w) { w.controls[kShutDown] = kCtrlAltS; },
         true,
         "83/3",
         {},
         kCtrlAltS},
        {"Clr and OK",
         [](CHotKeysController& c, FakeKeysWindow&) { EXPECT_TRUE(c.OnClear(kShutDownClear)); },
         true,
         "0/0",
         {},
         std::nullopt},
        {"a new key and Cancel",
         [](CHotKeysController&, FakeKeysWindow& w) {
             // Differs from the stored Alt + L, so 76/1 afterwards shows that Cancel dropped the
             // edit.
             w.controls[kShutDown] = {0x78, hotkey::kModAlt};
         },
         false,
         "76/1",
         {},
         kAltL},
        {"a key another program holds",
         [this](CHotKeysController&, FakeKeysWindow& w) {
             // Marked as taken only after opening, so just the registration made by OK meets it.
             hotKeys.taken.insert({'S', hotkey::kModControl | hotkey::kModAlt});
             w.controls[kShutDown] = kCtrlAltS;
         },
         true,
         "0/0",
         {refused},
         std::nullopt},
        // The earlier entry of the table (Close IE Windows) keeps it.
        {"a key given twice",
         [](CHotKeysController&, FakeKeysWindow& w) {
             w.controls[kShutDown] = kCtrlAltS;
             w.controls[kCloseIE] = kCtrlAltS;
         },
         true,
         "0/0",
         {refused},
         std::nullopt},
        // Stored all the same, to be tried again at the next start.
        {"a key the desktop's service fails to take",
         [this](CHotKeysController&, FakeKeysWindow& w) {
             // Unlike a taken key, a failing one says nothing against the combination itself,
             // hence the other warning and the value kept in the store.
             hotKeys.failing.insert({'S', hotkey::kModControl | hotkey::kModAlt});
             w.controls[kShutDown] = kCtrlAltS;
         },
         true,
         "83/3",
         {serviceFailed},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fakes live through the whole loop, so what the last case left behind is cleared
        // first.
        store.ints.clear();
        hotKeys.registered.clear();
        hotKeys.taken.clear();
        hotKeys.failing.clear();
        // Alt+L, held since the start.
        Store("ShutDown Computer", 'L', hotkey::kModAlt);
        // Goes straight to the fake service, to stand for a key registered before the dialog was
        // opened.
        hotKeys.Register(kShutDown, kAltL);
        hotKeys.events.clear();

        CHotKeysController& controller = Open();
        // Opening registers the stored Alt + L again. Without this line that event would come
        // before the releases checked below, and the Cancel case would not find the list empty.
        hotKeys.events.clear();
        c.change(controller, window);
        if (c.ok)
            controller.OnOk();
        else
            controller.OnCancel();
        // An optional equals a bool only when it holds that value, so a window still open fails
        // here too.
        EXPECT_EQ(window.closed, c.ok);
        EXPECT_EQ(Stored("ShutDown Computer"), c.stored);
        EXPECT_EQ(window.warnings, c.warnings);
        EXPECT_EQ(hotKeys.registered.count(kShutDown) ? std::optional(hotKeys.registered.at(kShutDown)) : std::nullopt,
                  c.held);
        if (!c.ok) {
            EXPECT_TRUE(hotKeys.events.empty());
            // The case stored ShutDown Computer alone, so Cancel must not have written entries for
            // the rest.
            EXPECT_EQ(Stored("Close IE Windows"), "-/-");
            continue;
        }
        // Every key is let go of first, then each entry stored, the empty ones as no hot key.
        ASSERT_GE(hotKeys.events.size(), HotKeyTable().size());
        for (std::size_t i = 0; i < HotKeyTable().size(); ++i)
            EXPECT_EQ(hotKeys.events[i], "unregister " + std::to_string(HotKeyTable()[i].id));
        EXPECT_EQ(Stored("Hibernate Computer"), "0/0");
    }
    // Reads what the last case left: its OK wrote Close IE Windows as empty, although nothing had
    // been stored for it before.
    EXPECT_EQ(Stored("Close IE Windows"), "0/0");
}

// The return value tells whether the id was a "Clr" button's: 1016 empties the control of 1015 and
// gives true, other ids change nothing and give false.
TEST_F(KeysControllerFixture, ClrEmptiesItsOwnHotKeyAndStoresNothingBeforeOk) {
    Store("ShutDown Computer", 'S', hotkey::kModControl | hotkey::kModAlt);
    Store("Hibernate Computer", 'H', hotkey::kModControl);
    CHotKeysController& c = Open();
    EXPECT_TRUE(c.OnClear(kShutDownClear));
    EXPECT_TRUE(window.controls.at(kShutDown).IsEmpty());
    EXPECT_EQ(window.controls.at(kHibernate), (HotKeyCombination{'H', hotkey::kModControl}));
    // The store still has the old key; only OK would write the cleared one.
    EXPECT_EQ(Stored("ShutDown Computer"), "83/3");
    // Ids that are no "Clr" button's, a hot key's own among them, are left to the dialog.
    for (const int id : {kShutDown, 1, 0})
        EXPECT_FALSE(c.OnClear(id)) << id;
    EXPECT_EQ(window.controls.at(kHibernate), (HotKeyCombination{'H', hotkey::kModControl}));
    EXPECT_FALSE(window.closed);
}

// Where the desktop lets no program hold a key, OK keeps the keys for a desktop that allows
// them, with no box telling to try another.
TEST_F(KeysControllerFixture, WhereTheDesktopAllowsNoHotKeysOkOnlyStores) {
    hotKeys.available = false;
    Store("ShutDown Computer", 'S', hotkey::kModControl | hotkey::kModAlt);
    CHotKeysController& c = Open();
    EXPECT_EQ(window.controls.at(kShutDown), kCtrlAltS);
    // B is 66 and Control with Alt is 3, which gives the 66/3 expected in the store.
    window.controls[kCloseIE] = {'B', hotkey::kModControl | hotkey::kModAlt};
    c.OnOk();
    EXPECT_TRUE(window.warnings.empty());
    EXPECT_TRUE(hotKeys.registered.empty());
    // Counts only events that start with "register"; releases do not match, because rfind looks at
    // position 0 alone.
    EXPECT_EQ(std::count_if(hotKeys.events.begin(), hotKeys.events.end(),
                            [](const std::string& event) { return event.rfind("register", 0) == 0; }),
              0);
    EXPECT_EQ(Stored("ShutDown Computer"), "83/3");
    EXPECT_EQ(Stored("Close IE Windows"), "66/3");
    EXPECT_EQ(window.closed, true);
}

// The controller posts the command to the main window and does nothing else: the key just entered
// stays in its control, is not stored, and the dialog is not closed.
TEST_F(KeysControllerFixture, CreateDesktopShortcutHandsTheMainWindowItsCommandAndStaysOpen) {
    CHotKeysController& c = Open();
    window.controls[kShutDown] = kCtrlAltS;
    c.OnCreateShortcut();
    EXPECT_EQ(window.posted, std::vector<int>{cmd::kDesktopShortcut});
    EXPECT_FALSE(window.closed);
    EXPECT_TRUE(store.ints.empty());
    EXPECT_EQ(window.controls.at(kShutDown), kCtrlAltS);
}
