#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fakes/FirstRunSettings.h"
#include "fakes/SettingsCopy.h"
#include "platform/windows/RegistrySettingsStore.h"
#include "settings/AppSettings.h"
#include "settings/AppTitle.h"
#include "settings/SettingsKeys.h"

using namespace quillmere;

namespace {

// Tests run in Wine's private prefix, but keep clear of the program's own key anyway.
constexpr const char* kCompany = "Quillmere Tests";
constexpr const char* kCompanyKey = "Software\\Quillmere Tests";
constexpr const char* kCopyCompany = "Quillmere Tests Copy";
constexpr const char* kCopyCompanyKey = "Software\\Quillmere Tests Copy";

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

// The application key's sections and values as text, one "[section]" line per key and one
// "name"=value line per value, both sorted: dword:%08x for a four-byte REG_DWORD, a quoted
// text (\ and " escaped) for a REG_SZ that ends at its one terminating zero, hex(type):..
// for anything else.
std::string ExportLayout(const std::string& applicationKey) {
    std::string out;
    HKEY application = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, applicationKey.c_str(), 0, KEY_READ, &application) != ERROR_SUCCESS)
        return out;
    std::vector<std::string> sections;
    char name[256];
    for (DWORD i = 0;; ++i) {
        DWORD length = sizeof name;
        if (RegEnumKeyExA(application, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        sections.emplace_back(name, length);
    }
    RegCloseKey(application);
    std::sort(sections.begin(), sections.end());
    for (const std::string& section : sections) {
        out += "[" + section + "]\n";
        std::vector<std::string> lines;
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, (applicationKey + "\\" + section).c_str(), 0, KEY_READ, &key) !=
            ERROR_SUCCESS)
            continue;
        for (DWORD i = 0;; ++i) {
            char valueName[16384];
            DWORD nameLength = sizeof valueName;
            DWORD type = 0;
            unsigned char data[16384];
            DWORD size = sizeof data;
            if (RegEnumValueA(key, i, valueName, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS)
                break;
            std::string line = "\"" + std::string(valueName, nameLength) + "\"=";
            const auto* begin = reinterpret_cast<const char*>(data);
            char hex[16];
            if (type == REG_DWORD && size == 4) {
                DWORD value = 0;
                std::memcpy(&value, data, sizeof value);
                std::snprintf(hex, sizeof hex, "dword:%08lx", static_cast<unsigned long>(value));
                line += hex;
            } else if (type == REG_SZ && size > 0 && std::find(begin, begin + size, '\0') == begin + size - 1) {
                line += '"';
                for (const char* c = begin; *c; ++c) {
                    if (*c == '\\' || *c == '"')
                        line += '\\';
                    line += *c;
                }
                line += '"';
            } else {
                std::snprintf(hex, sizeof hex, "hex(%lx):", static_cast<unsigned long>(type));
                line += hex;
                for (DWORD b = 0; b < size; ++b) {
                    std::snprintf(hex, sizeof hex, b ? ",%02x" : "%02x", data[b]);
                    line += hex;
                }
            }
            lines.push_back(line);
        }
        RegCloseKey(key);
        std::sort(lines.begin(), lines.end());
        for (const std::string& line : lines)
            out += line + "\n";
    }
    return out;
}

// Writes a layout in the form ExportLayout gives, dword and text values only.
void ImportLayout(const std::string& applicationKey, const std::string& layout) {
    std::string section;
    std::size_t at = 0;
    while (at < layout.size()) {
        const std::size_t end = layout.find('\n', at);
        const std::string line = layout.substr(at, end - at);
        at = end == std::string::npos ? layout.size() : end + 1;
        if (line.empty())
            continue;
        if (line.front() == '[') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const std::size_t equals = line.find("\"=");
        ASSERT_NE(equals, std::string::npos) << line;
        const std::string name = line.substr(1, equals - 1);
        const std::string value = line.substr(equals + 2);
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (applicationKey + "\\" + section).c_str(), 0, nullptr, 0,
                                  KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        if (value.rfind("dword:", 0) == 0) {
            const DWORD number = static_cast<DWORD>(std::stoul(value.substr(6), nullptr, 16));
            EXPECT_EQ(
                RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number),
                ERROR_SUCCESS);
        } else {
            std::string text;
            for (std::size_t i = 1; i + 1 < value.size(); ++i)
                text += value[i] == '\\' ? value[++i] : value[i];
            EXPECT_EQ(RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                     static_cast<DWORD>(text.size() + 1)),
                      ERROR_SUCCESS);
        }
        RegCloseKey(key);
    }
}

// Every test starts from a store that has never been written: the first run.
struct RegistryStoreTest : ::testing::Test {
    RegistryStoreTest() {
        for (const char* company : {kCompanyKey, kCopyCompanyKey})
            RegDeleteTreeA(HKEY_CURRENT_USER, company);
        settings.SetStore(&store);
    }
    ~RegistryStoreTest() override {
        for (const char* company : {kCompanyKey, kCopyCompanyKey})
            RegDeleteTreeA(HKEY_CURRENT_USER, company);
    }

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

// The program's values as it has always stored them, every setting set to something other
// than its default.
constexpr char kStoredLayout[] = R"([Settings]
"CDlgConfirmationDuration"=dword:0000001e
"Close IE Windows Key"=dword:00000041
"Close IE Windows Mod"=dword:00000001
"Display Confirmation DialogBox"=dword:00000000
"Display"=dword:00000002
"DisplayTimeRemaining"=dword:00000000
"Feedback Address"="me@example.net"
"HangUp Modem Key"=dword:00000043
"HangUp Modem Mod"=dword:00000003
"Hibernate Computer Key"=dword:00000044
"Hibernate Computer Mod"=dword:00000004
"Log Off Current User (Brute) Key"=dword:00000047
"Log Off Current User (Brute) Mod"=dword:00000007
"Log Off Current User Key"=dword:00000048
"Log Off Current User Mod"=dword:00000008
"Product Home Page"="https://example.net/quillmere/"
"Remember Location"=dword:00000001
"Restart Computer (Brute) Key"=dword:00000049
"Restart Computer (Brute) Mod"=dword:00000009
"Restart Computer Key"=dword:0000004a
"Restart Computer Mod"=dword:0000000a
"Resume Hours"=dword:fffffffc
"Resume Mins"=dword:0000001e
"Resume Option"=dword:00000001
"RunWav"=dword:00000001
"SelectedAction"=dword:00000005
"SelectedActionType"=dword:00000002
"ShutDown Computer (Brute) Key"=dword:0000004b
"ShutDown Computer (Brute) Mod"=dword:0000000b
"ShutDown Computer Key"=dword:0000004c
"ShutDown Computer Mod"=dword:0000000c
"SkipFri"=dword:00000001
"SkipMon"=dword:00000001
"SkipSat"=dword:00000001
"SkipSun"=dword:00000001
"SkipThu"=dword:00000001
"SkipTue"=dword:00000001
"SkipWed"=dword:00000001
"StandBy Computer Key"=dword:00000045
"StandBy Computer Mod"=dword:00000005
"Start With Session"=dword:00000001
"Support Address"="help@example.net"
"Toggle Use Proxy Key"=dword:00000042
"Toggle Use Proxy Mod"=dword:00000002
"Turn Off Monitor Key"=dword:00000046
"Turn Off Monitor Mod"=dword:00000006
"WavFile"="C:\\Users\\Me\\My Sounds\\\"ding\", dong.wav"
[Tip]
"FilePos"=dword:000004d2
"StartUp"=dword:00000001
"TimeStamp"="2026-12-17 22:01:02"
[Window State]
"WindowPlacement"="120,80,920,680,3,0"
)";

// Read through the table and written under a key of its own, the layout comes out the same,
// value for value and type for type: no setting has moved to another name, and none is
// missing from the table.
TEST_F(RegistryStoreTest, AStoredLayoutReadsAndWritesBackValueForValue) {
    const std::string applicationKey = std::string(kCompanyKey) + "\\" + kAppTitle;
    ImportLayout(applicationKey, kStoredLayout);
    ASSERT_EQ(ExportLayout(applicationKey), kStoredLayout);
    CRegistrySettingsStore copyStore(kCopyCompany, kAppTitle);
    CAppSettings copy;
    copy.SetStore(&copyStore);
    ASSERT_TRUE(test::CopyEverySetting(settings, copy));
    EXPECT_EQ(ExportLayout(std::string(kCopyCompanyKey) + "\\" + kAppTitle), kStoredLayout);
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
