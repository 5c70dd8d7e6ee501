// The installed programs read from the machine's uninstall entries: entries of the test's
// own, written beside the ones Wine's prefix holds and taken out afterwards.

#include <gtest/gtest.h>

#include "MachineRegistry.h"
#include "platform/windows/RegistryInstalledSoftware.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace quillmere;
using namespace quillmere::test;
using Strings = std::vector<std::string>;

namespace {

const std::string kUninstall = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

struct Entry {
    std::string key;
    bool named = true;
    StoredValue displayName;
};

// The registry enumerates subkeys in the order of their names: the numbers give the
// entries' order, which the display names do not follow.
std::vector<Entry> TestEntries() {
    const std::string longest(255, 'Q');
    const std::string tooLong(256, 'Q');
    return {
        {"QuillmereTest-01", true, Text("Quillmere Test Zeta")},
        {"QuillmereTest-02", true, Text("Quillmere Test Alpha")},
        {"QuillmereTest-03", true, Text("Quillmere Test Alpha")},
        {"QuillmereTest-04", true, Text("")},
        {"QuillmereTest-05", false, {}},
        {"QuillmereTest-06", true, {REG_MULTI_SZ, std::string("Quillmere Test Multi\0\0", 22)}},
        {"QuillmereTest-07", true, {REG_BINARY, "Quillmere Test Binary"}},
        {"QuillmereTest-08", true, {REG_DWORD, std::string("\x07\0\0\0", 4)}},
        {"QuillmereTest-09", true, {REG_EXPAND_SZ, std::string("%SystemRoot% Quillmere Test") + '\0'}},
        {"QuillmereTest-10", true, Text(longest)},
        {"QuillmereTest-11", true, Text(tooLong)},
        {"QuillmereTest-12", true, TextWithoutZero("Quillmere Test Unterminated")},
        {"QuillmereTest-13", true, TextWithoutZero(longest)},
        {"QuillmereTest-14", true, TextWithoutZero(tooLong)},
        {"QuillmereTest-15", true, Text("Quillmere Test Omega")},
    };
}

struct RegistryInstalledSoftwareTest : ::testing::Test {
    RegistryInstalledSoftwareTest() { Remove(); }
    ~RegistryInstalledSoftwareTest() override { Remove(); }

    static void Remove() {
        for (const Entry& entry : TestEntries())
            DeleteMachineKey(kUninstall + "\\" + entry.key);
    }
};

TEST_F(RegistryInstalledSoftwareTest, ListsTheTextDisplayNamesInTheRegistrysOrder) {
    for (const Entry& entry : TestEntries()) {
        const std::string key = kUninstall + "\\" + entry.key;
        ASSERT_TRUE(WriteMachineValue(key, "Publisher", Text("Quillmere Tests"))) << entry.key;
        if (entry.named) {
            ASSERT_TRUE(WriteMachineValue(key, "DisplayName", entry.displayName)) << entry.key;
        }
    }

    const Strings names = CRegistryInstalledSoftware().ReadNames();

    // Duplicates and the empty name kept; no name, other types and names longer than 255
    // characters left out; a name stored without its zero read to its end; an expandable
    // name taken as stored.
    const Strings ours = {
        "Quillmere Test Zeta",         "Quillmere Test Alpha", "Quillmere Test Alpha",        "",
        "%SystemRoot% Quillmere Test", std::string(255, 'Q'),  "Quillmere Test Unterminated", std::string(255, 'Q'),
        "Quillmere Test Omega",
    };
    EXPECT_NE(std::search(names.begin(), names.end(), ours.begin(), ours.end()), names.end())
        << "the test's entries, in order, side by side";
    for (const char* left : {"Quillmere Test Multi", "Quillmere Test Binary", "Quillmere Tests"})
        EXPECT_EQ(std::count(names.begin(), names.end(), left), 0) << left;
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string(256, 'Q')), 0);
}

TEST(RegistryInstalledSoftware, AnUninstallKeyDeletedWhileItIsReadEndsTheList) {
    const std::string path = "Software\\Quillmere Accessories Tests";
    ASSERT_TRUE(WriteMachineValue(path + "\\Entry", "DisplayName", Text("Quillmere Test Deleted")));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(CRegistryInstalledSoftware::NamesUnder(key), Strings{"Quillmere Test Deleted"});

    DeleteMachineKey(path + "\\Entry");
    DeleteMachineKey(path);
    ASSERT_FALSE(MachineKeyExists(path));
    // The open handle now answers every index with the key's deletion.
    EXPECT_EQ(CRegistryInstalledSoftware::NamesUnder(key), Strings{});
    RegCloseKey(key);
}

}  // namespace
