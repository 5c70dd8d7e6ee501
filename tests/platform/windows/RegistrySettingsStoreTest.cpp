#include <gtest/gtest.h>
#include <windows.h>

#include <climits>
#include <string>
#include <vector>

#include "fakes/FirstRunSettings.h"
#include "platform/windows/RegistrySettingsStore.h"
#include "settings/AppSettings.h"
#include "settings/AppTitle.h"
#include "settings/SettingsKeys.h"

using namespace quillmere;

namespace {

// Tests run in Wine's private prefix, but keep clear of the program's own key anyway.
constexpr const char* kCompany = "Quillmere Tests";
constexpr const char* kCompanyKey = "Software\\Quillmere Tests";

std::string SectionKey(const std::string& section) {
    return std::string(kCompanyKey) + "\\" + kAppTitle + "\\" + section;
}

struct RawValue {
    LONG result = ERROR_FILE_NOT_FOUND;
    DWORD type = REG_NONE;
    std::vector<unsigned char> bytes;
};

// The value as the registry holds it, read without the store.
RawValue ReadRaw(const std::string& section, const std::string& entry) {
    RawValue raw;
    HKEY key = nullptr;
    raw.result = RegOpenKeyExA(HKEY_CURRENT_USER, SectionKey(section).c_str(), 0, KEY_READ, &key);
    if (raw.result != ERROR_SUCCESS)
        return raw;
    DWORD size = 0;
    raw.result = RegQueryValueExA(key, entry.c_str(), nullptr, &raw.type, nullptr, &size);
    if (raw.result == ERROR_SUCCESS) {
        raw.bytes.resize(size);
        raw.result = RegQueryValueExA(key, entry.c_str(), nullptr, &raw.type, raw.bytes.data(), &size);
    }
    RegCloseKey(key);
    return raw;
}

void WriteRaw(const std::string& section, const std::string& entry, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, SectionKey(section).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, entry.c_str(), 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    RegCloseKey(key);
}

bool KeyExists(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

DWORD ValueCount(const std::string& path) {
    HKEY key = nullptr;
    DWORD count = 0;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                         nullptr);
        RegCloseKey(key);
    }
    return count;
}

// Every test starts from a store that has never been written: the first run.
struct RegistryStoreTest : ::testing::Test {
    RegistryStoreTest() {
        RegDeleteTreeA(HKEY_CURRENT_USER, kCompanyKey);
        settings.SetStore(&store);
    }
    ~RegistryStoreTest() override { RegDeleteTreeA(HKEY_CURRENT_USER, kCompanyKey); }

    CRegistrySettingsStore store{kCompany, kAppTitle};
    CAppSettings settings;
};

}  // namespace

TEST_F(RegistryStoreTest, FirstRunGivesTheDefaultsAndCreatesTheSectionKeyEmpty) {
    ASSERT_FALSE(KeyExists(kCompanyKey));
    test::ExpectFirstRunDefaults(settings);
    // A missing entry gives the caller's own default.
    EXPECT_EQ(store.ReadString(keys::kWindowState, keys::kWindowPlacement, "none"), "none");
    EXPECT_EQ(store.ReadString(keys::kTip, keys::kTipTimeStamp, "none"), "none");

    // A read creates the keys on the way, but stores no value.
    EXPECT_TRUE(KeyExists(SectionKey(keys::kSettings)));
    EXPECT_TRUE(KeyExists(SectionKey(keys::kWindowState)));
    EXPECT_TRUE(KeyExists(SectionKey(keys::kTip)));
    EXPECT_EQ(ValueCount(SectionKey(keys::kSettings)), 0u);
}

TEST_F(RegistryStoreTest, IntegersAreDwordsThatReadBackSigned) {
    settings.SetSelectedAction(-1);
    EXPECT_EQ(settings.GetSelectedAction(), -1);
    const RawValue raw = ReadRaw(keys::kSettings, keys::kSelectedAction);
    ASSERT_EQ(raw.result, ERROR_SUCCESS);
    EXPECT_EQ(raw.type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(raw.bytes, (std::vector<unsigned char>{0xff, 0xff, 0xff, 0xff}));

    for (const int value : {0, 1, 15, -2, INT_MIN, INT_MAX}) {
        EXPECT_TRUE(store.WriteInt(keys::kSettings, keys::kConfirmationDuration, value));
        EXPECT_EQ(store.ReadInt(keys::kSettings, keys::kConfirmationDuration, 99), value);
    }

    // Bits stored by someone else read the same way.
    const DWORD stored = 0xfffffffeu;
    WriteRaw(keys::kTip, keys::kTipFilePos, REG_DWORD, &stored, sizeof stored);
    EXPECT_EQ(store.ReadInt(keys::kTip, keys::kTipFilePos, 0), -2);
}

TEST_F(RegistryStoreTest, StringsAreStoredWithTheirTerminatingZero) {
    const std::string path = "C:\\Documents and Settings\\Me\\My Sounds\\ding dong.wav";
    EXPECT_TRUE(store.WriteString(keys::kSettings, keys::kWavFile, path));
    EXPECT_EQ(settings.GetString(Setting::WavFile), path);
    const RawValue raw = ReadRaw(keys::kSettings, keys::kWavFile);
    ASSERT_EQ(raw.result, ERROR_SUCCESS);
    EXPECT_EQ(raw.type, static_cast<DWORD>(REG_SZ));
    ASSERT_EQ(raw.bytes.size(), path.size() + 1);
    EXPECT_EQ(raw.bytes.back(), 0);

    // An empty text is a stored value, not a missing one; code-page text survives.
    for (const std::string& text : {std::string(), std::string("  spaces at both ends  "), std::string("\xc4rger \xfc"),
                                    std::string(5000, 'x')}) {
        EXPECT_TRUE(store.WriteString(keys::kTip, keys::kTipTimeStamp, text));
        EXPECT_EQ(store.ReadString(keys::kTip, keys::kTipTimeStamp, "default"), text);
    }
}

TEST_F(RegistryStoreTest, SectionsAreSeparateKeysUnderTheApplicationKey) {
    EXPECT_TRUE(store.WriteString(keys::kWindowState, keys::kWindowPlacement, "0 1 -32000 -32000 10 20"));
    EXPECT_TRUE(store.WriteInt(keys::kTip, keys::kTipStartUp, 1));
    EXPECT_TRUE(store.WriteInt(keys::kSettings, keys::kTipStartUp, 7));
    settings.SetDisplay(2);

    EXPECT_EQ(ReadRaw(keys::kWindowState, keys::kWindowPlacement).type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(ReadRaw(keys::kTip, keys::kTipStartUp).bytes, (std::vector<unsigned char>{1, 0, 0, 0}));
    EXPECT_EQ(ReadRaw(keys::kSettings, keys::kDisplay).bytes, (std::vector<unsigned char>{2, 0, 0, 0}));
    EXPECT_EQ(store.ReadInt(keys::kTip, keys::kTipStartUp, 0), 1);
    EXPECT_EQ(store.ReadInt(keys::kSettings, keys::kTipStartUp, 0), 7);
    EXPECT_EQ(store.ReadString(keys::kWindowState, keys::kWindowPlacement, ""), "0 1 -32000 -32000 10 20");
    EXPECT_EQ(settings.GetDisplay(), 2);
}

TEST_F(RegistryStoreTest, ValuesOfAnotherTypeGiveTheDefault) {
    const char text[] = "12";
    WriteRaw(keys::kSettings, keys::kDisplay, REG_SZ, text, sizeof text);
    EXPECT_EQ(store.ReadInt(keys::kSettings, keys::kDisplay, 3), 3);

    const DWORD number = 12;
    WriteRaw(keys::kSettings, keys::kWavFile, REG_DWORD, &number, sizeof number);
    EXPECT_EQ(store.ReadString(keys::kSettings, keys::kWavFile, "default"), "default");

    const unsigned char eight[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    WriteRaw(keys::kSettings, keys::kRunWav, REG_BINARY, eight, sizeof eight);
    EXPECT_EQ(store.ReadInt(keys::kSettings, keys::kRunWav, 0), 0);

    // A string stored without its terminating zero still reads as its text.
    WriteRaw(keys::kTip, keys::kTipTimeStamp, REG_SZ, "abc", 3);
    EXPECT_EQ(store.ReadString(keys::kTip, keys::kTipTimeStamp, "default"), "abc");
}

TEST_F(RegistryStoreTest, ASectionKeyThatCannotBeCreatedGivesDefaultsAndFailedWrites) {
    // Key names are limited to 255 characters.
    const std::string section(300, 's');
    EXPECT_EQ(store.ReadInt(section, keys::kDisplay, -7), -7);
    EXPECT_EQ(store.ReadString(section, keys::kWavFile, "default"), "default");
    EXPECT_FALSE(store.WriteInt(section, keys::kDisplay, 1));
    EXPECT_FALSE(store.WriteString(section, keys::kWavFile, "x"));
    EXPECT_EQ(store.ReadInt(section, keys::kDisplay, -7), -7);
}

TEST(RegistryStoreRoot, TheProgramsSectionsLiveUnderItsTitle) {
    // The program's own root, in Wine's private prefix: write, read back raw, remove.
    CRegistrySettingsStore store(kAppTitle, kAppTitle);
    ASSERT_TRUE(store.WriteInt(keys::kSettings, "Quillmere Test Entry", 5));
    HKEY key = nullptr;
    ASSERT_EQ(
        RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Quillmere\\Quillmere\\Settings", 0, KEY_READ | KEY_WRITE, &key),
        ERROR_SUCCESS);
    DWORD value = 0;
    DWORD size = sizeof value;
    EXPECT_EQ(RegQueryValueExA(key, "Quillmere Test Entry", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 5u);
    RegDeleteValueA(key, "Quillmere Test Entry");
    RegCloseKey(key);
}
