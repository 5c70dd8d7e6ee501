#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/AppSettings.h"
#include "settings/StringTable.h"

using quillmere::CAppSettings;
using quillmere::CStringTable;

namespace {

std::vector<std::string> Keys(const CStringTable& table) {
    std::vector<std::string> keys;
    table.ForEach([&keys](const std::string& k, const std::string&) { keys.push_back(k); });
    return keys;
}

}  // namespace

TEST(StringTable, HashTakesBytesAsSigned) {
    EXPECT_EQ(CStringTable::Hash(""), 0u);
    EXPECT_EQ(CStringTable::Hash("1"), 49u);
    EXPECT_EQ(CStringTable::Hash("11"), 49u * 33u + 49u);
    // 0xE9 is -23 as a signed byte: 0 * 33 + (-23) wraps to 2^32 - 23.
    EXPECT_EQ(CStringTable::Hash("\xE9"), 4294967273u);
}

TEST(StringTable, ScheduleNamesEnumerateInTheDialogOrder) {
    // Codes 1 to 15 entered in order come out in the order the add/edit dialog lists them.
    CStringTable table;
    for (int code = 1; code <= 15; ++code)
        table.Set(std::to_string(code), "name " + std::to_string(code));
    const std::vector<std::string> expected = {"11", "3", "12", "4", "13", "5",  "14", "6",
                                               "15", "7", "8",  "9", "1",  "10", "2"};
    EXPECT_EQ(Keys(table), expected);
}

TEST(StringTable, ActionNameTableEnumeratesInTheDailyDialogOrder) {
    const CAppSettings settings;
    const std::vector<std::string> expected = {"11", "3",  "4", "5",  "14", "6",  "15", "7",
                                               "16", "17", "9", "18", "1",  "10", "2"};
    EXPECT_EQ(Keys(settings.ActionNameTable()), expected);
    EXPECT_EQ(settings.ActionNameTable().Lookup("3").value_or(""), "LogOff");
    EXPECT_EQ(settings.ActionNameTable().Lookup("18").value_or(""), "Resume Computer");
}

TEST(StringTable, NewKeysGoToTheFrontAndReplacementKeepsThePlace) {
    // Find a second key that shares the bucket of "1".
    std::string other;
    for (int k = 2; other.empty(); ++k) {
        if (CStringTable::Hash(std::to_string(k)) % CStringTable::kBuckets ==
            CStringTable::Hash("1") % CStringTable::kBuckets)
            other = std::to_string(k);
    }
    CStringTable table;
    table.Set("1", "a");
    table.Set(other, "b");
    EXPECT_EQ(Keys(table), (std::vector<std::string>{other, "1"}));
    table.Set("1", "c");
    EXPECT_EQ(Keys(table), (std::vector<std::string>{other, "1"}));
    EXPECT_EQ(table.Lookup("1").value_or(""), "c");
    EXPECT_EQ(table.Size(), 2u);
    EXPECT_TRUE(table.Remove(other));
    EXPECT_FALSE(table.Lookup(other).has_value());
    EXPECT_FALSE(table.Remove(other));
}
