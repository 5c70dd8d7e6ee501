// The real Quillmere.exe, started beside this test program in the build's Wine prefix,
// with a display of its own. Each case starts from no settings, no log and no copy running.
#include <gtest/gtest.h>

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

constexpr const char* kTitle = "Quillmere";
constexpr const char* kSettingsKey = "Software\\Quillmere\\Quillmere";
constexpr UINT kTrayIconId = 90;
constexpr UINT kTrayExit = 32788;
constexpr UINT kRunAction = WM_USER + 301;

bool WaitFor(const std::function<bool()>& condition, int seconds = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
}

std::string ProgramPath() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1) + "Quillmere.exe";
}

std::string LogPath() {
    char folder[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, folder);
    return std::string(folder) + "\\Quillmere.txt";
}

std::string ReadLog() {
    std::string text;
    const HANDLE file = CreateFileA(LogPath().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    CloseHandle(file);
    return text;
}

std::string ReadSetting(const char* section, const char* entry) {
    HKEY key = nullptr;
    const std::string path = std::string(kSettingsKey) + "\\" + section;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    char value[256] = {};
    DWORD size = sizeof value - 1;
    DWORD type = 0;
    const LONG result = RegQueryValueExA(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS && type == REG_SZ ? std::string(value) : std::string();
}

void WriteIntSetting(const char* section, const char* entry, DWORD value) {
    HKEY key = nullptr;
    const std::string path = std::string(kSettingsKey) + "\\" + section;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

HWND MainWindow() { return FindWindowA(nullptr, kTitle); }

// Asks the shell to change the program's icon: it answers yes only for an icon it holds.
bool TrayHoldsIcon(HWND window) {
    NOTIFYICONDATAA data{};
    data.cbSize = NOTIFYICONDATAA_V2_SIZE;
    data.hWnd = window;
    data.uID = kTrayIconId;
    data.uFlags = NIF_TIP;
    lstrcpynA(data.szTip, kTitle, sizeof data.szTip);
    return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        EndRunningCopies();
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Quillmere");
        DeleteFileA(LogPath().c_str());
    }

    void TearDown() override {
        EndRunningCopies();
        for (PROCESS_INFORMATION& process : started_) {
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
    }

    // Starts the program with the arguments; its process.
    HANDLE Start(const std::string& arguments = {}) {
        std::string commandLine = "\"" + ProgramPath() + "\"";
        if (!arguments.empty())
            commandLine += " " + arguments;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &process)) {
            ADD_FAILURE() << "CreateProcess failed: " << GetLastError();
            return nullptr;
        }
        started_.push_back(process);
        return process.hProcess;
    }

    // Starts the first copy and waits for its window and its start line.
    HWND StartFirstCopy(const std::string& arguments = {}) {
        const size_t startsBefore = Count(ReadLog(), "Quillmere Starting...");
        Start(arguments);
        EXPECT_TRUE(WaitFor([] { return MainWindow() != nullptr; })) << "no window titled Quillmere";
        // The window is there before it is ready: its start line comes at the end of its creation.
        EXPECT_TRUE(WaitFor([startsBefore] { return Count(ReadLog(), "Quillmere Starting...") > startsBefore; }));
        return MainWindow();
    }

    // Waits for a process to end; its exit code, or -1 when it did not end in time.
    static int WaitForExit(HANDLE process, int seconds = 30) {
        if (!process || WaitForSingleObject(process, static_cast<DWORD>(seconds) * 1000) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(process, &code);
        return static_cast<int>(code);
    }

    static void EndRunningCopies() {
        for (int i = 0; i < 5; ++i) {
            const HWND window = MainWindow();
            if (!window)
                return;
            DWORD id = 0;
            GetWindowThreadProcessId(window, &id);
            if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
                TerminateProcess(process, 1);
                WaitForSingleObject(process, 10000);
                CloseHandle(process);
            }
        }
    }

    std::vector<PROCESS_INFORMATION> started_;
};

TEST_F(ProgramTest, PlainStartShowsTitledWindowAndTrayIconLogsAndKeepsSettingsInRegistry) {
    const HWND window = StartFirstCopy();
    ASSERT_NE(window, nullptr);
    char title[64] = {};
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ(title, "Quillmere");
    EXPECT_TRUE(WaitFor([window] { return IsWindowVisible(window) != FALSE; }));
    EXPECT_TRUE(TrayHoldsIcon(window));
    // The check itself: the shell refuses to change an icon that nobody added.
    EXPECT_FALSE(TrayHoldsIcon(GetDesktopWindow()));

    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    if (key)
        RegCloseKey(key);
}

TEST_F(ProgramTest, CloseBoxHidesToTrayAndSecondStartsShowTheWindowAgain) {
    const HWND window = StartFirstCopy();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitFor([window] { return IsWindowVisible(window) != FALSE; }));

    // The close box, both as the system menu's command and as the message it sends.
    const std::pair<UINT, WPARAM> closes[] = {{WM_SYSCOMMAND, SC_CLOSE}, {WM_CLOSE, 0}};
    // A plain start shows the window; so does a code outside the action table, which the
    // running copy gets by WM_RUN_ACTION and answers before the second start ends.
    for (const char* secondStart : {"", "0"}) {
        for (const auto& [message, wParam] : closes) {
            SCOPED_TRACE(std::string("second start '") + secondStart + "', message " + std::to_string(message));
            PostMessageA(window, message, wParam, 0);
            ASSERT_TRUE(WaitFor([window] { return !IsWindowVisible(window); }));
            EXPECT_TRUE(IsWindow(window)) << "the close box ended the program";
            EXPECT_TRUE(TrayHoldsIcon(window));

            EXPECT_EQ(WaitForExit(Start(secondStart)), 0);
            EXPECT_TRUE(WaitFor([window] { return IsWindowVisible(window) != FALSE; }));
            EXPECT_EQ(MainWindow(), window) << "a second copy is running";
        }
    }
}

TEST_F(ProgramTest, RunActionMessageAnswersAfterItsHandlerAndShowsWindowForCodeOutsideTable) {
    const HWND window = StartFirstCopy(":silent");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(SendMessageA(window, kRunAction, 0, 0), 0);
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(ProgramTest, ExitFromTrayMenuLogsClosingAndSavesPlacementRestoredWithRememberLocation) {
    const HWND window = StartFirstCopy();
    ASSERT_NE(window, nullptr);
    SetWindowPos(window, nullptr, 60, 50, 500, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    WINDOWPLACEMENT before{};
    before.length = sizeof before;
    ASSERT_TRUE(GetWindowPlacement(window, &before));

    PostMessageA(window, WM_COMMAND, kTrayExit, 0);
    ASSERT_EQ(WaitForExit(started_.front().hProcess), 0);
    const std::string log = ReadLog();
    const size_t starting = log.find("Quillmere Starting...\r\n");
    const size_t closing = log.find("Quillmere Closing...\r\n");
    ASSERT_NE(closing, std::string::npos) << log;
    EXPECT_LT(starting, closing);
    EXPECT_EQ(Count(log, "Quillmere Closing..."), 1u) << "closed twice";
    const RECT& r = before.rcNormalPosition;
    const std::string expected = std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                                 std::to_string(r.right) + "," + std::to_string(r.bottom) + ",1,0";
    EXPECT_EQ(ReadSetting("Window State", "WindowPlacement"), expected);

    // "Remember Location" brings the window back to that place at the next start.
    WriteIntSetting("Settings", "Remember Location", 1);
    const HWND again = StartFirstCopy();
    ASSERT_NE(again, nullptr);
    WINDOWPLACEMENT after{};
    after.length = sizeof after;
    ASSERT_TRUE(GetWindowPlacement(again, &after));
    EXPECT_EQ(after.rcNormalPosition.left, r.left);
    EXPECT_EQ(after.rcNormalPosition.top, r.top);
    EXPECT_EQ(after.rcNormalPosition.right, r.right);
    EXPECT_EQ(after.rcNormalPosition.bottom, r.bottom);
}

TEST_F(ProgramTest, EndOfSessionRunsClosingSteps) {
    const HWND window = StartFirstCopy(":silent");
    ASSERT_NE(window, nullptr);
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutA(window, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 10000, &answer));
    EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE));
    EXPECT_EQ(WaitForExit(started_.front().hProcess), 0);
    EXPECT_NE(ReadLog().find("Quillmere Closing...\r\n"), std::string::npos);
    EXPECT_FALSE(ReadSetting("Window State", "WindowPlacement").empty());
}

// Power actions (a second start with 1010 handed to the running copy, a due entry firing)
// need the platform's recorder table in the program, so that nothing is ever suspended.

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
