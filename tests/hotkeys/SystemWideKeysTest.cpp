#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/FakeServices.h"
#include "hotkeys/HotKeyCommand.h"
#include "hotkeys/HotKeyTable.h"
#include "hotkeys/SystemWideKeys.h"
#include "settings/SettingsKeys.h"

using namespace quillmere;
using namespace quillmere::test;

namespace {

struct KeysFixture : ::testing::Test, FakeServices {
    void Store(const char* entryName, int key, int mod) {
        store.ints[{keys::kSettings, std::string(entryName) + " Key"}] = key;
        store.ints[{keys::kSettings, std::string(entryName) + " Mod"}] = mod;
    }
    std::pair<int, int> Stored(const char* entryName) const {
        return {store.ints.at({keys::kSettings, std::string(entryName) + " Key"}),
                store.ints.at({keys::kSettings, std::string(entryName) + " Mod"})};
    }
    // The twelve in table order, all empty but the ones given.
    static std::vector<HotKeyCombination> Combinations(std::initializer_list<std::pair<int, HotKeyCombination>> set) {
        std::vector<HotKeyCombination> all(HotKeyTable().size());
        for (const auto& [index, combination] : set)
            all[static_cast<std::size_t>(index)] = combination;
        return all;
    }

    CSystemWideKeys keys{settings, hotKeys};
    std::vector<std::string> reports;
};

}  // namespace

TEST(HotKeyModifiers, ControlFlagsConvertBitByBitAndBackWithBitEightPassing) {
    struct Case {
        unsigned flags;
        unsigned modifiers;
    };
    const Case cases[] = {{1, 4}, {2, 2}, {4, 1}, {6, 3}, {7, 7}, {8, 8}, {9, 12}, {0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(hotkey::ControlFlagsToModifiers(c.flags), c.modifiers) << c.flags;
        EXPECT_EQ(hotkey::ModifiersToControlFlags(c.modifiers), c.flags) << c.modifiers;
    }
}

TEST_F(KeysFixture, LoadRegistersTheStoredKeysInTableOrderAndReturnsAllTwelve) {
    Store("ShutDown Computer", 83, 3);
    // Only the low 16 bits count.
    Store("Close IE Windows", 0x10000 + 0x49, 0x20000 + 2);
    // A modifier without a key is no hot key.
    Store("Toggle Use Proxy", 0, 2);
    // Another program holds this one: silently left unregistered, still read.
    Store("StandBy Computer", 0x70, 0);
    hotKeys.taken.insert({0x70, 0});

    const std::vector<HotKeyCombination> read = keys.LoadHotKeys();

    ASSERT_EQ(read.size(), 12u);
    EXPECT_EQ(read[0], (HotKeyCombination{0x49, 2}));
    EXPECT_EQ(read[1], (HotKeyCombination{0, 2}));
    EXPECT_EQ(read[4], (HotKeyCombination{0x70, 0}));
    EXPECT_EQ(read[11], (HotKeyCombination{83, 3}));
    EXPECT_EQ(hotKeys.events,
              (std::vector<std::string>{"register 1023 73/2", "register 1008 112/0", "register 1015 83/3"}));
    EXPECT_EQ(hotKeys.registered.size(), 2u);
}

TEST_F(KeysFixture, UnregisterReleasesAllTwelveInTableOrder) {
    keys.UnregisterHotKeys();
    std::vector<std::string> expected;
    for (const HotKeyEntry& entry : HotKeyTable())
        expected.push_back("unregister " + std::to_string(entry.id));
    EXPECT_EQ(hotKeys.events, expected);
}

TEST_F(KeysFixture, SaveGivesATakenCombinationToNoOneAndReportsEachInOrder) {
    const HotKeyCombination ctrlAltS{83, 3};
    const HotKeyCombination f5{0x74, 0};
    hotKeys.taken.insert({0x74, 0});
    // Close IE Windows comes first in the table, ShutDown Computer last.
    keys.SaveHotKeys(Combinations({{0, ctrlAltS}, {6, f5}, {9, {0x52, 6}}, {11, ctrlAltS}}),
                     [this](const std::string& message) { reports.push_back(message); });

    EXPECT_EQ(reports, (std::vector<std::string>{
                           "Could not Register Hot Key for Log Off Current User (Brute).\nDo Try Some Other Hot Key.",
                           "Could not Register Hot Key for ShutDown Computer.\nDo Try Some Other Hot Key.",
                       }));
    EXPECT_EQ(Stored("Close IE Windows"), std::make_pair(83, 3));
    EXPECT_EQ(Stored("Restart Computer"), std::make_pair(0x52, 6));
    EXPECT_EQ(Stored("Log Off Current User (Brute)"), std::make_pair(0, 0));
    EXPECT_EQ(Stored("ShutDown Computer"), std::make_pair(0, 0));
    // Every entry is written, the empty ones as 0 and 0.
    EXPECT_EQ(Stored("HangUp Modem"), std::make_pair(0, 0));
    EXPECT_EQ(store.ints.size(), 24u);
    EXPECT_EQ(hotKeys.registered.size(), 2u);
    EXPECT_EQ(hotKeys.registered.at(1023), ctrlAltS);
}

TEST_F(KeysFixture, SaveKeepsAKeyTheDesktopServiceFailedToTakeAndSaysSoApartFromATakenOne) {
    const HotKeyCombination ctrlAltS{83, 3};
    const HotKeyCombination f5{0x74, 0};
    hotKeys.failing.insert({83, 3});
    hotKeys.taken.insert({0x74, 0});
    keys.SaveHotKeys(Combinations({{4, f5}, {11, ctrlAltS}}),
                     [this](const std::string& message) { reports.push_back(message); });

    EXPECT_EQ(reports, (std::vector<std::string>{
                           "Could not Register Hot Key for StandBy Computer.\nDo Try Some Other Hot Key.",
                           "Could not Register Hot Key for ShutDown Computer.\nThe desktop's shortcut service did not "
                           "take it; it stays set and is tried again at the next start.",
                       }));
    EXPECT_EQ(Stored("StandBy Computer"), std::make_pair(0, 0));
    EXPECT_EQ(Stored("ShutDown Computer"), std::make_pair(83, 3));
    EXPECT_TRUE(hotKeys.registered.empty());
}

// A desktop that lets no program hold a key is no reason to lose the keys: they stay
// stored for a session that allows them, and nothing is tried or reported.
TEST_F(KeysFixture, WhereTheDesktopAllowsNoHotKeysTheyAreOnlyReadAndStored) {
    hotKeys.available = false;
    Store("ShutDown Computer", 83, 3);
    EXPECT_EQ(keys.LoadHotKeys()[11], (HotKeyCombination{83, 3}));

    keys.SaveHotKeys(Combinations({{0, {0x49, 2}}, {11, {83, 3}}}),
                     [this](const std::string& message) { reports.push_back(message); });
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(hotKeys.events.empty());
    EXPECT_EQ(Stored("Close IE Windows"), std::make_pair(0x49, 2));
    EXPECT_EQ(Stored("ShutDown Computer"), std::make_pair(83, 3));
}

TEST(HotKeyCommand, QuotesTheProgramForAShellOnlyWhereItNeedsIt) {
    struct Case {
        const char* program;
        ActionCode code;
        const char* command;
    };
    const Case cases[] = {
        {"/usr/bin/quillmere", 1, "/usr/bin/quillmere 1"},
        {"quillmere", 12, "quillmere 12"},
        {"/opt/My Apps/quillmere", 9, "'/opt/My Apps/quillmere' 9"},
        {"/home/o'neil/bin/quillmere", 3, "'/home/o'\\''neil/bin/quillmere' 3"},
        // Nothing a shell would expand or end the word at stays outside the quotes.
        {"/tmp/$HOME`id`;x\\y\"z*", 5, "'/tmp/$HOME`id`;x\\y\"z*' 5"},
        {"/tmp/caf\xc3\xa9/quillmere", 10, "'/tmp/caf\xc3\xa9/quillmere' 10"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HotKeyCommand(c.program, c.code), c.command) << c.program;
}
