#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/windows/RunKeyAutostart.h"

using namespace quillmere;

namespace {

// Not the prefix's own Run key: a value left there would start the program with Wine.
constexpr const char* kTestRunKey = "Software\\Quillmere Tests\\Run";

struct RunValue {
    LONG result = ERROR_FILE_NOT_FOUND;
    DWORD type = REG_NONE;
    std::string text;
};

RunValue ReadValue(const char* name) {
    RunValue value;
    HKEY key = nullptr;
    value.result = RegOpenKeyExA(HKEY_CURRENT_USER, kTestRunKey, 0, KEY_READ, &key);
    if (value.result != ERROR_SUCCESS)
        return value;
    char buffer[1024] = {};
    DWORD size = sizeof buffer - 1;
    value.result = RegQueryValueExA(key, name, nullptr, &value.type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    value.text = buffer;
    return value;
}

void WriteValue(const char* name, const std::string& text) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kTestRunKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>(text.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

struct RunKeyAutostartTest : ::testing::Test {
    void SetUp() override { RegDeleteKeyA(HKEY_CURRENT_USER, kTestRunKey); }
    void TearDown() override { RegDeleteKeyA(HKEY_CURRENT_USER, kTestRunKey); }
    CRunKeyAutostart autostart{kTestRunKey};
};

constexpr const char* kProgram = "C:\\Program Files\\Quillmere\\Quillmere.exe";

}  // namespace

TEST_F(RunKeyAutostartTest, TheProgramsRunValueIsWrittenReadAndRemovedAlone) {
    EXPECT_STREQ(CRunKeyAutostart::kRunKey, "Software\\Microsoft\\Windows\\CurrentVersion\\Run");
    EXPECT_FALSE(autostart.IsEnabled(kProgram));
    EXPECT_FALSE(autostart.Disable());  // no key, no value: nothing to do
    WriteValue("Other Program", "\"C:\\Other\\other.exe\" -q");

    ASSERT_FALSE(autostart.Enable(kProgram));
    const RunValue written = ReadValue("Quillmere");
    EXPECT_EQ(written.result, ERROR_SUCCESS);
    EXPECT_EQ(written.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(written.text, "\"C:\\Program Files\\Quillmere\\Quillmere.exe\" :silent");
    EXPECT_TRUE(autostart.IsEnabled(kProgram));
    // File names are the same in any case.
    EXPECT_TRUE(autostart.IsEnabled("c:\\PROGRAM FILES\\quillmere\\quillmere.EXE"));

    EXPECT_FALSE(autostart.Disable());
    EXPECT_EQ(ReadValue("Quillmere").result, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ReadValue("Other Program").text, "\"C:\\Other\\other.exe\" -q");
    EXPECT_FALSE(autostart.IsEnabled(kProgram));
    EXPECT_FALSE(autostart.Disable());  // already gone
}

TEST_F(RunKeyAutostartTest, AValueOfTheSameNameForAnotherProgramIsNotOurs) {
    const char* others[] = {
        "\"C:\\Other\\Quillmere.exe\" :silent",
        "\"C:\\Program Files\\Quillmere\\Quillmere.exe.bak\" :silent",
        "C:\\Program",  // unquoted: the path ends at its first space
        "\"C:\\Program Files\\Quillmere\\Quillmere.exe",  // no closing quote
        "",
    };
    for (const char* other : others) {
        SCOPED_TRACE(other);
        WriteValue("Quillmere", other);
        EXPECT_FALSE(autostart.IsEnabled(kProgram));
    }
    // An unquoted command without spaces names its program too.
    WriteValue("Quillmere", "C:\\Quillmere\\Quillmere.exe :silent");
    EXPECT_TRUE(autostart.IsEnabled("C:\\Quillmere\\Quillmere.exe"));
    // Choosing the option makes the value ours.
    ASSERT_FALSE(autostart.Enable(kProgram));
    EXPECT_TRUE(autostart.IsEnabled(kProgram));
}
