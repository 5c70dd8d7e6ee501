// The real Quillmere.exe, started beside this test program in the build's Wine prefix,
// with a display of its own, and its test build QuillmereRecorded.exe, whose calls that
// would act on the machine are recorders. Each case starts from no settings, no log, no
// schedule and no copy running; before each start the tip of the day is turned off for
// start-up, unless the case wants to see it.
#include <gtest/gtest.h>

// The core's headers first: windows.h would rename their ReplaceFile to ReplaceFileA.
#include "base/Moment.h"
#include "platform/windows/WindowsClock.h"
#include "platform/windows/WindowsDateTimeText.h"

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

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

// A program beside this test program.
std::string ProgramPath(const char* name) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1) + name;
}

std::string DataPath(const char* name) {
    char folder[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, folder);
    return std::string(folder) + "\\" + name;
}

std::string LogPath() { return DataPath("Quillmere.txt"); }

std::string ReadFileText(const std::string& path) {
    std::string text;
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    CloseHandle(file);
    return text;
}

std::string ReadLog() { return ReadFileText(LogPath()); }

bool WriteFileText(const std::string& path, const std::string& text) {
    const HANDLE file =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok =
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
    CloseHandle(file);
    return ok;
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

// What the running copy's Action menu does as it opens, without showing it: its update
// sets the confirmation switch from "Display Confirmation DialogBox".
void OpenActionMenu(HWND window) {
    const HMENU bar = GetMenu(window);
    const int count = GetMenuItemCount(bar);
    for (int i = 0; i < count; ++i) {
        char text[64] = {};
        GetMenuStringA(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        if (std::string(text) == "&Action")
            SendMessageA(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(GetSubMenu(bar, i)), MAKELPARAM(i, FALSE));
    }
}

// Asks the shell to change the program's icon: it answers yes only for an icon it holds.
// Wine's shell may come up after the program; the program then adds its icon again when
// the shell says it has started, so callers wait for it.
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
        DeleteFileA(DataPath("Actions.txt").c_str());
        DeleteFileA(DataPath("Quillmere_Daily_Actions.txt").c_str());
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
        // A fresh start would otherwise wait in the tip of the day.
        if (!tipAtStartUp_)
            WriteIntSetting("Tip", "StartUp", 1);
        std::string commandLine = "\"" + ProgramPath(program_) + "\"";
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

    // The executable every start of the case runs.
    const char* program_ = "Quillmere.exe";
    // Leaves "StartUp" as the case has it, so that a start may offer the tip.
    bool tipAtStartUp_ = false;
    std::vector<PROCESS_INFORMATION> started_;
};

TEST_F(ProgramTest, PlainStartShowsTitledWindowAndTrayIconLogsAndKeepsSettingsInRegistry) {
    const HWND window = StartFirstCopy();
    ASSERT_NE(window, nullptr);
    char title[64] = {};
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ(title, "Quillmere");
    EXPECT_TRUE(WaitFor([window] { return IsWindowVisible(window) != FALSE; }));
    EXPECT_TRUE(WaitFor([window] { return TrayHoldsIcon(window); }, 10));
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
            EXPECT_TRUE(WaitFor([window] { return TrayHoldsIcon(window); }, 10));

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
    // The answer says what became of the action: 1, done.
    EXPECT_EQ(SendMessageA(window, kRunAction, 0, 0), 1);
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
    const std::string expected = std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
                                 "," + std::to_string(r.bottom) + ",1,0";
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

// The first tip line of a tips file: its text, before any TAB.
std::string FirstTip(const std::string& tips) {
    for (size_t at = 0; at < tips.size();) {
        size_t end = tips.find('\n', at);
        if (end == std::string::npos)
            end = tips.size();
        std::string line = tips.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] != ' ' && line[0] != '\t' && line[0] != ';')
            return line.substr(0, line.find('\t'));
    }
    return {};
}

TEST_F(ProgramTest, AFreshStartShowsTheTipOfTheDayWithTheFirstTipOfTheShippedFile) {
    tipAtStartUp_ = true;
    const std::string first = FirstTip(ReadFileText(ProgramPath("Tips.txt")));
    ASSERT_FALSE(first.empty()) << "no Tips.txt beside the program";
    const HWND window = StartFirstCopy();
    ASSERT_NE(window, nullptr);
    HWND tip = nullptr;
    ASSERT_TRUE(WaitFor([&tip] {
        tip = FindWindowA(nullptr, "Tip of the Day");
        return tip && IsWindowVisible(tip);
    }));
    char text[1024] = {};
    GetDlgItemTextA(tip, 1003, text, sizeof text);
    EXPECT_EQ(text, first);
    EXPECT_TRUE(IsWindowVisible(window)) << "the tip came before the window";
    // "Close" with the box ticked keeps the tip at start-up.
    DWORD_PTR result = 0;
    SendMessageTimeoutA(GetDlgItem(tip, IDOK), BM_CLICK, 0, 0, SMTO_NORMAL, 10000, &result);
    EXPECT_TRUE(WaitFor([tip] { return !IsWindow(tip); }));
    HKEY key = nullptr;
    DWORD startUp = 99;
    DWORD size = sizeof startUp;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Quillmere\\Quillmere\\Tip", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    RegQueryValueExA(key, "StartUp", nullptr, nullptr, reinterpret_cast<BYTE*>(&startUp), &size);
    RegCloseKey(key);
    EXPECT_EQ(startUp, 0u);
}

constexpr const char* kDailyActionsCaption = "Quillmere : Add, View or Delete Daily Actions";
constexpr UINT kDailyActionsCommand = 32827;

// The visible top-level windows with exactly this title.
std::vector<HWND> WindowsTitled(const char* title) {
    struct Search {
        const char* title;
        std::vector<HWND> found;
    } search{title, {}};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            char text[128] = {};
            GetWindowTextA(window, text, sizeof text);
            if (IsWindowVisible(window) && std::string(text) == s->title)
                s->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST_F(ProgramTest, DailyActionStartOpensTheDailyActionsOnceFromTheTray) {
    const HWND window = StartFirstCopy(":dailyaction");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitFor([] { return WindowsTitled(kDailyActionsCaption).size() == 1; }));
    const HWND dialog = WindowsTitled(kDailyActionsCaption).front();
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), window);

    // A second start's request and the menu's command find it open: no second one.
    EXPECT_EQ(WaitForExit(Start(":dailyaction")), 0);
    PostMessageA(window, WM_COMMAND, kDailyActionsCommand, 0);
    Sleep(2000);
    EXPECT_EQ(WindowsTitled(kDailyActionsCaption), std::vector<HWND>{dialog});
    EXPECT_EQ(Count(ReadLog(), "Quillmere Starting..."), 1u);

    // Closed, the command opens it again.
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitFor([dialog] { return !IsWindow(dialog); }));
    PostMessageA(window, WM_COMMAND, kDailyActionsCommand, 0);
    EXPECT_TRUE(WaitFor([] { return WindowsTitled(kDailyActionsCaption).size() == 1; }));
}

std::string DailyActionsPath() { return DataPath("Quillmere_Daily_Actions.txt"); }

// The text of a message box's label.
std::string BoxText(HWND box) {
    char text[1024] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    return text;
}

TEST_F(ProgramTest, AResumeEntryWarnsOnceInTheApplicationsBoxWhenWineCannotWakeTheComputer) {
    // Wine sets a waitable timer but says it will not resume the computer (722).
    const quillmere::CWindowsDateTimeText texts;
    const std::string time = texts.FormatTime(quillmere::Moment::FromCivil(2000, 1, 1, 6, 0, 0));
    ASSERT_TRUE(WriteFileText(DailyActionsPath(), time + "\r\nResume Computer\t\r\n"));
    const HWND window = StartFirstCopy(":silent");
    ASSERT_NE(window, nullptr);
    HWND box = nullptr;
    ASSERT_TRUE(WaitFor([&box, window] {
        for (HWND candidate : WindowsTitled(kTitle)) {
            if (candidate != window && GetWindow(candidate, GW_OWNER) == window)
                box = candidate;
        }
        return box != nullptr;
    }));
    EXPECT_EQ(BoxText(box).rfind("Will not be able to Resume Computer.\nPlease Delete the Daily Resume Action", 0), 0u)
        << BoxText(box);
    EXPECT_TRUE(GetDlgItem(box, IDOK));
    // Once for the run: no second box while the first is open, nor after it closed.
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([box] { return !IsWindow(box); }));
    Sleep(2500);
    EXPECT_TRUE(WindowsTitled(kTitle).empty());
    EXPECT_EQ(Count(ReadLog(), "Message Displayed"), 0u) << ReadLog();
}

constexpr const char* kConfirmationCaption = "Quillmere - Action Confirmation";
constexpr int kConfirmationProgress = 1400;

// Where QuillmereRecorded.exe appends the machine calls it was asked to make.
std::string CallLogPath() {
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + "quillmere-machine-calls.txt";
}

struct MachineCall {
    std::string call;
    unsigned long long utc = 0;  // when it was made, as a FILETIME
};

std::vector<MachineCall> ReadCalls() {
    std::vector<MachineCall> calls;
    const std::string text = ReadFileText(CallLogPath());
    for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
        const std::string line = text.substr(at, end - at);
        const size_t tab = line.rfind('\t');
        calls.push_back({line.substr(0, tab), std::strtoull(line.c_str() + tab + 1, nullptr, 10)});
    }
    return calls;
}

std::vector<std::string> CallTexts() {
    std::vector<std::string> texts;
    for (const MachineCall& call : ReadCalls())
        texts.push_back(call.call);
    return texts;
}

// Stand by: the shutdown privilege first, then the suspend itself.
const std::vector<std::string> kStandByCalls = {"AdjustTokenPrivileges(FALSE, 0x2)",
                                                "SetSuspendState(FALSE, FALSE, FALSE)"};

// A local time as a FILETIME in UTC, as the recorders stamp their calls.
unsigned long long UtcFileTime(const quillmere::Moment& local) {
    const quillmere::CivilTime civil = local.ToCivil();
    SYSTEMTIME localTime{};
    localTime.wYear = static_cast<WORD>(civil.year);
    localTime.wMonth = static_cast<WORD>(civil.month);
    localTime.wDay = static_cast<WORD>(civil.day);
    localTime.wHour = static_cast<WORD>(civil.hour);
    localTime.wMinute = static_cast<WORD>(civil.minute);
    localTime.wSecond = static_cast<WORD>(civil.second);
    SYSTEMTIME utc{};
    FILETIME file{};
    if (!TzSpecificLocalTimeToSystemTime(nullptr, &localTime, &utc) || !SystemTimeToFileTime(&utc, &file))
        return 0;
    return (static_cast<unsigned long long>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
}

// A log line's message, whatever its date-time text.
std::string LogLine(const std::string& message) { return " " + message + "\r\n"; }

// QuillmereRecorded.exe for every start: its machine calls go to the call log.
class RecordedProgramTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        program_ = "QuillmereRecorded.exe";
        DeleteFileA(CallLogPath().c_str());
        // The started copies inherit these.
        SetEnvironmentVariableA("QUILLMERE_TEST_CALL_LOG", CallLogPath().c_str());
        SetEnvironmentVariableA("QUILLMERE_TEST_CALL_ERROR", nullptr);
    }

    void TearDown() override {
        ProgramTest::TearDown();
        SetEnvironmentVariableA("QUILLMERE_TEST_CALL_LOG", nullptr);
        SetEnvironmentVariableA("QUILLMERE_TEST_CALL_ERROR", nullptr);
    }

    // Waits for the countdown dialog to be up and ready for input.
    static HWND WaitForConfirmation() {
        HWND dialog = nullptr;
        WaitFor([&dialog] {
            dialog = FindWindowA(nullptr, kConfirmationCaption);
            return dialog && IsWindowVisible(dialog);
        });
        return dialog;
    }
};

TEST_F(RecordedProgramTest, SecondStartHandsStandByToRunningCopyAndEndsAfterItRan) {
    const HWND window = StartFirstCopy(":silent");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(WaitForExit(Start("1010"), 60), 0);
    // Read at once: the second start ends only once the running copy has acted.
    EXPECT_EQ(CallTexts(), kStandByCalls);
    const std::string log = ReadLog();
    const size_t initiated = log.find(LogLine("Action\tStand By Computer\tInitiated"));
    const size_t completed = log.find(LogLine("Action\tStand By Computer\tCompleted"));
    ASSERT_NE(completed, std::string::npos) << log;
    EXPECT_LT(initiated, completed);
    EXPECT_EQ(Count(log, "Stand By Computer\t"), 2u) << log;
    EXPECT_EQ(Count(log, "Quillmere Starting..."), 1u) << "the second start ran a copy of its own";
    EXPECT_EQ(MainWindow(), window);
    EXPECT_FALSE(IsWindowVisible(window)) << "a code of the table runs in the tray";

    // A plain start shows the window that was hidden from the start.
    EXPECT_EQ(WaitForExit(Start()), 0);
    EXPECT_TRUE(WaitFor([window] { return IsWindowVisible(window) != FALSE; }));
    EXPECT_EQ(CallTexts(), kStandByCalls);
}

TEST_F(RecordedProgramTest, RefusedStandByTriesTheFallbackAndLogsCouldNotBeInitiatedNeverCompleted) {
    SetEnvironmentVariableA("QUILLMERE_TEST_CALL_ERROR", "5");
    const HWND window = StartFirstCopy(":silent");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitFor([window] { return TrayHoldsIcon(window); }));
    // The second start learns of the refusal from its exit status.
    EXPECT_EQ(WaitForExit(Start("1010"), 60), 2);
    EXPECT_EQ(CallTexts(),
              (std::vector<std::string>{"AdjustTokenPrivileges(FALSE, 0x2)", "SetSuspendState(FALSE, FALSE, FALSE)",
                                        "SetSystemPowerState(TRUE, TRUE)"}));
    const std::string log = ReadLog();
    EXPECT_EQ(Count(log, LogLine("Last Action 10\tCould not be Initiated\tLast Error 5")), 1u) << log;
    // The system's text for the code, on the line after it.
    const size_t refused = log.find(LogLine("Last Action 10\tCould not be Initiated\tLast Error 5"));
    const size_t words = log.find(" Last Action 10\tSystem Message\t");
    ASSERT_NE(words, std::string::npos) << log;
    EXPECT_LT(refused, words);
    EXPECT_EQ(Count(log, "Completed"), 0u) << log;
    // Told in the tray icon's balloon, not in a box.
    EXPECT_EQ(Count(log, "Message Displayed"), 0u) << log;
}

// A request whose start gave up before the running copy got to it is dropped and logged,
// never run late; one that gives no moment runs whenever it comes.
TEST_F(RecordedProgramTest, ARunRequestReadAfterItsStartGaveUpIsDroppedAndLogged) {
    const HWND window = StartFirstCopy(":silent");
    ASSERT_NE(window, nullptr);
    ULONGLONG units = 0;
    QueryUnbiasedInterruptTime(&units);
    const auto past = static_cast<LPARAM>(units / 10000 - 1);
    EXPECT_EQ(SendMessageA(window, kRunAction, 1010, past), 4);
    EXPECT_TRUE(CallTexts().empty());
    std::string log = ReadLog();
    EXPECT_EQ(Count(log, LogLine("Request To Run 1010\tDropped\tThe start that asked for it had given up waiting")), 1u)
        << log;
    EXPECT_EQ(Count(log, "Stand By Computer"), 0u) << log;

    EXPECT_EQ(SendMessageA(window, kRunAction, 1010, 1010), 1);
    EXPECT_EQ(CallTexts(), kStandByCalls);
}

TEST_F(RecordedProgramTest, ConfirmationCountsDownThenStandsBy) {
    WriteIntSetting("Settings", "CDlgConfirmationDuration", 2);
    ASSERT_NE(StartFirstCopy(":silent"), nullptr);
    const HANDLE second = Start("10");
    const HWND dialog = WaitForConfirmation();
    ASSERT_NE(dialog, nullptr) << ReadLog();
    // The bar moves while the dialog waits; a closed dialog's bar reads 0.
    const HWND bar = GetDlgItem(dialog, kConfirmationProgress);
    LRESULT progress = 0;
    WaitFor([&] {
        progress = std::max(progress, SendMessageA(bar, PBM_GETPOS, 0, 0));
        return progress > 0 || !IsWindow(dialog);
    });
    EXPECT_GT(progress, 0) << "the countdown did not move";

    EXPECT_EQ(WaitForExit(second, 60), 0);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(CallTexts(), kStandByCalls);
    const std::string log = ReadLog();
    EXPECT_EQ(Count(log, LogLine("Action\tStand By Computer\tInitiated")), 1u) << log;
    EXPECT_EQ(Count(log, LogLine("Action\tStand By Computer\tCompleted")), 1u) << log;
    EXPECT_EQ(Count(log, "Cancelled"), 0u) << log;
}

TEST_F(RecordedProgramTest, CancelAndEscapeEndTheCountdownWithoutAction) {
    // Long enough that only the answer can end it.
    WriteIntSetting("Settings", "CDlgConfirmationDuration", 600);
    ASSERT_NE(StartFirstCopy(":silent"), nullptr);
    const std::pair<const char*, std::function<void(HWND)>> answers[] = {
        {"Cancel",
         [](HWND dialog) {
             DWORD_PTR result = 0;
             SendMessageTimeoutA(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0, SMTO_NORMAL, 10000, &result);
         }},
        // Posted as the keyboard would: the dialog's own loop turns it into Cancel.
        {"Escape", [](HWND dialog) { PostMessageA(dialog, WM_KEYDOWN, VK_ESCAPE, 0); }},
    };
    size_t cancelled = 0;
    for (const auto& [name, answer] : answers) {
        SCOPED_TRACE(name);
        const HANDLE second = Start("10");
        const HWND dialog = WaitForConfirmation();
        ASSERT_NE(dialog, nullptr) << ReadLog();
        answer(dialog);
        // Cancelled by the user: the second start's own status.
        EXPECT_EQ(WaitForExit(second, 60), 3);
        EXPECT_TRUE(WaitFor([dialog] { return !IsWindow(dialog); }));
        EXPECT_EQ(Count(ReadLog(), LogLine("Action\tStand By Computer\tCancelled")), ++cancelled) << ReadLog();
    }
    EXPECT_TRUE(CallTexts().empty());
    EXPECT_EQ(Count(ReadLog(), "Completed"), 0u);
}

TEST_F(RecordedProgramTest, DueScheduleEntryStandsByAtItsSecondAndLeavesTheFile) {
    // The lead covers a slow start: an entry whose time passed before the load is dropped.
    constexpr int kLeadSeconds = 12;
    const quillmere::CWindowsDateTimeText texts;
    const quillmere::CWindowsClock clock;
    const quillmere::Moment due = clock.Now().AddSeconds(kLeadSeconds);
    // The file's format: "<code> <enabled> <date-time text>" and CR CR LF.
    const std::string laterLine = "10 1 " + texts.FormatDateTime(due.AddSeconds(3600)) + "\r\r\n";
    ASSERT_TRUE(WriteFileText(DataPath("Actions.txt"), "10 1 " + texts.FormatDateTime(due) + "\r\r\n" + laterLine));

    WriteIntSetting("Settings", "Display Confirmation DialogBox", 0);
    const HWND window = StartFirstCopy(":silent");
    ASSERT_NE(window, nullptr);
    ASSERT_LT(clock.Now().WholeSeconds(), due.WholeSeconds()) << "the start took longer than the entry's lead";
    OpenActionMenu(window);

    ASSERT_TRUE(WaitFor([] { return ReadCalls().size() >= kStandByCalls.size(); }, kLeadSeconds + 60)) << ReadLog();
    EXPECT_EQ(CallTexts(), kStandByCalls);
    // Not before its second (how late it may be is the machine's load).
    EXPECT_GE(ReadCalls().back().utc, UtcFileTime(due));
    EXPECT_TRUE(WaitFor([&laterLine] { return ReadFileText(DataPath("Actions.txt")) == laterLine; }))
        << ReadFileText(DataPath("Actions.txt"));
    EXPECT_EQ(Count(ReadLog(), LogLine("Action\tStand By Computer\tCompleted")), 1u) << ReadLog();
}

TEST_F(RecordedProgramTest, ADailyActionFromTheFileRunsAtItsTimeOfDay) {
    constexpr int kLeadSeconds = 12;
    const quillmere::CWindowsDateTimeText texts;
    const quillmere::CWindowsClock clock;
    const quillmere::Moment due = clock.Now().AddSeconds(kLeadSeconds);
    ASSERT_TRUE(WriteFileText(DailyActionsPath(), texts.FormatTime(due) + "\r\nStandby Computer\tnap\r\n"));
    WriteIntSetting("Settings", "Display Confirmation DialogBox", 0);
    const HWND window = StartFirstCopy(":silent");
    ASSERT_NE(window, nullptr);
    OpenActionMenu(window);

    ASSERT_TRUE(WaitFor([] { return ReadCalls().size() >= kStandByCalls.size(); }, kLeadSeconds + 60)) << ReadLog();
    EXPECT_EQ(CallTexts(), kStandByCalls);
    EXPECT_GE(ReadCalls().back().utc, UtcFileTime(due));
    const std::string log = ReadLog();
    EXPECT_EQ(Count(log, LogLine("Looking to execute daily action Standby Computer\n")), 1u) << log;
    EXPECT_EQ(Count(log, LogLine("Action\tStand By Computer\tCompleted")), 1u) << log;
}

TEST_F(RecordedProgramTest, WindowMonitorAndDialUpActionsMakeTheirRequestsThroughTheRecordedCalls) {
    // A browser frame of this test's own, for the running copy to find among the desktop's windows.
    WNDCLASSA browserClass{};
    browserClass.lpfnWndProc = &DefWindowProcA;
    browserClass.hInstance = GetModuleHandleA(nullptr);
    browserClass.lpszClassName = "IEFrame";
    RegisterClassA(&browserClass);
    const HWND browser = CreateWindowExA(0, "IEFrame", "Test Browser", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                         nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(browser, nullptr);

    ASSERT_NE(StartFirstCopy(":silent"), nullptr);
    // Close All IE Windows, Power Monitor Off and On, Hang Up Modem, without their countdown.
    for (const char* code : {"1007", "1009", "1014", "1012"})
        EXPECT_EQ(WaitForExit(Start(code), 60), 0) << code;
    // The monitor requests go to the program's own main window.
    EXPECT_EQ(CallTexts(), (std::vector<std::string>{
                               "PostMessageA(IEFrame \"Test Browser\", 0x10, 0x0, 0)",
                               "PostMessageA(QuillmereMainFrame \"Quillmere\", 0x112, 0xF170, 2)",
                               "PostMessageA(QuillmereMainFrame \"Quillmere\", 0x112, 0xF170, -1)",
                           }));
    const std::string log = ReadLog();
    EXPECT_EQ(Count(log, LogLine("Action\tClose All IE Windows\tCompleted")), 1u) << log;
    // Wine lists no dial-up connection: nothing to hang up.
    EXPECT_EQ(Count(log, LogLine("Action\tHang Up Modem\tCompleted")), 1u) << log;
    EXPECT_EQ(Count(log, "RasEnumConnections failed"), 0u) << log;
    EXPECT_EQ(Count(log, "Power Monitor"), 0u) << log;
    DestroyWindow(browser);
    UnregisterClassA("IEFrame", GetModuleHandleA(nullptr));
}

TEST_F(RecordedProgramTest, HibernateAndResumeArmsTheWakeTimerThenHibernates) {
    constexpr UINT kHibernateAndResume = 32823;
    const HWND window = StartFirstCopy(":silent");
    ASSERT_NE(window, nullptr);
    PostMessageA(window, WM_COMMAND, kHibernateAndResume, 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitFor([&dialog] {
        dialog = FindWindowA(nullptr, "Quillmere - Hibernate and WakeUp");
        return dialog && IsWindowVisible(dialog);
    }));
    // The defaults: after 0 hours and 1 minute, from the moment OK is pressed.
    const quillmere::CWindowsClock clock;
    const quillmere::Moment before = clock.Now();
    DWORD_PTR result = 0;
    SendMessageTimeoutA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0, SMTO_NORMAL, 10000, &result);
    const quillmere::Moment after = clock.Now();
    const HWND confirmation = WaitForConfirmation();
    ASSERT_NE(confirmation, nullptr) << ReadLog();
    SendMessageTimeoutA(GetDlgItem(confirmation, IDOK), BM_CLICK, 0, 0, SMTO_NORMAL, 10000, &result);

    ASSERT_TRUE(WaitFor([] { return ReadCalls().size() >= 8; }, 60)) << ReadLog();
    std::vector<std::string> calls = CallTexts();
    std::vector<unsigned long long> dueTimes;
    for (std::string& call : calls) {
        if (call.rfind("SetWaitableTimer(", 0) == 0) {
            dueTimes.push_back(std::strtoull(call.c_str() + 17, nullptr, 10));
            call = "SetWaitableTimer(" + call.substr(call.find(','));
        }
    }
    // The test timer, armed and released at once; then the wake timer, before the hibernation.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "CreateWaitableTimerA(NULL, TRUE, NULL)", "SetWaitableTimer(, 0, TRUE)", "CancelWaitableTimer",
                         "CloseHandle", "CreateWaitableTimerA(NULL, TRUE, NULL)", "SetWaitableTimer(, 0, TRUE)",
                         "AdjustTokenPrivileges(FALSE, 0x2)", "SetSuspendState(TRUE, FALSE, FALSE)"}));
    ASSERT_EQ(dueTimes.size(), 2u);
    EXPECT_GE(dueTimes[1], UtcFileTime(before.AddSeconds(60)));
    EXPECT_LE(dueTimes[1], UtcFileTime(after.AddSeconds(60)));
    const std::string log = ReadLog();
    EXPECT_EQ(Count(log, LogLine("Action\tHibernate Computer\tCompleted")), 1u) << log;
}

TEST_F(RecordedProgramTest, StoredHotKeysAreHeldFromTheStartAndAlwaysAskForConfirmation) {
    constexpr UINT kCtrlAlt = MOD_CONTROL | MOD_ALT;
    WriteIntSetting("Settings", "StandBy Computer Key", 'S');
    WriteIntSetting("Settings", "StandBy Computer Mod", kCtrlAlt);
    WriteIntSetting("Settings", "Display Confirmation DialogBox", 0);
    const HWND window = StartFirstCopy(":silent");
    ASSERT_NE(window, nullptr);
    // Held by the running copy: nobody else gets the combination.
    EXPECT_TRUE(WaitFor([] {
        if (!RegisterHotKey(nullptr, 1, kCtrlAlt, 'S'))
            return true;
        UnregisterHotKey(nullptr, 1);
        return false;
    }));

    PostMessageA(window, WM_HOTKEY, 1008, MAKELPARAM(kCtrlAlt, 'S'));
    const HWND confirmation = WaitForConfirmation();
    ASSERT_NE(confirmation, nullptr) << ReadLog();
    DWORD_PTR result = 0;
    SendMessageTimeoutA(GetDlgItem(confirmation, IDCANCEL), BM_CLICK, 0, 0, SMTO_NORMAL, 10000, &result);
    EXPECT_TRUE(WaitFor([] { return Count(ReadLog(), LogLine("Action\tStand By Computer\tCancelled")) == 1; }))
        << ReadLog();
    EXPECT_TRUE(CallTexts().empty());
}

// Sets HKLM Software\Microsoft\Shared Tools\MSInfo "Path" for the case, and puts back
// what was there before.
class MsInfoPath {
public:
    explicit MsInfoPath(const std::string& path) {
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key_, &created_);
        if (!key_)
            return;
        char old[MAX_PATH] = {};
        DWORD size = sizeof old - 1;
        had_ = RegQueryValueExA(key_, "Path", nullptr, nullptr, reinterpret_cast<BYTE*>(old), &size) == ERROR_SUCCESS;
        old_ = old;
        RegSetValueExA(key_, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                       static_cast<DWORD>(path.size() + 1));
    }
    ~MsInfoPath() {
        if (!key_)
            return;
        if (had_)
            RegSetValueExA(key_, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(old_.c_str()),
                           static_cast<DWORD>(old_.size() + 1));
        else
            RegDeleteValueA(key_, "Path");
        RegCloseKey(key_);
        if (created_ == REG_CREATED_NEW_KEY)
            RegDeleteKeyA(HKEY_LOCAL_MACHINE, kKey);
    }
    MsInfoPath(const MsInfoPath&) = delete;
    MsInfoPath& operator=(const MsInfoPath&) = delete;

private:
    static constexpr const char* kKey = "Software\\Microsoft\\Shared Tools\\MSInfo";
    HKEY key_ = nullptr;
    DWORD created_ = 0;
    bool had_ = false;
    std::string old_;
};

TEST_F(RecordedProgramTest, SystemSettingsCommandsStartTheirPagesAndSystemInformation) {
    const HWND window = StartFirstCopy(":silent");
    ASSERT_NE(window, nullptr);
    char folder[MAX_PATH] = {};
    GetSystemDirectoryA(folder, MAX_PATH);
    const std::string control = std::string("WinExec(\"") + folder + "\\control.exe\"";
    // Wine says it is a Windows of today: every page is offered.
    const std::pair<UINT, const char*> pages[] = {
        {32792, " /name Microsoft.PowerOptions"},
        {32793, " /name Microsoft.System"},
        {32795, " /name Microsoft.AdministrativeTools"},
        {32796, " desk.cpl,screensaver,@screensaver"},
        {32794, " /name Microsoft.Personalization"},
        {32797, " desk.cpl,Settings,@Settings"},
        {32798, " /name Microsoft.Personalization /page pageWallpaper"},
    };
    std::vector<std::string> expected;
    DWORD_PTR result = 0;
    for (const auto& [command, page] : pages) {
        ASSERT_TRUE(SendMessageTimeoutA(window, WM_COMMAND, command, 0, SMTO_NORMAL, 10000, &result)) << command;
        expected.push_back(control + page + ", 1)");
    }
    // System Information is the program the registry names, opened by the shell.
    const std::string msInfo = ProgramPath("QuillmereRecorded.exe");
    {
        const MsInfoPath path(msInfo);
        ASSERT_TRUE(SendMessageTimeoutA(window, WM_COMMAND, 32816, 0, SMTO_NORMAL, 10000, &result));
    }
    expected.push_back("ShellExecuteA(open, " + msInfo + ", NULL, 1)");
    EXPECT_EQ(CallTexts(), expected);
    // They neither confirm nor log.
    EXPECT_EQ(Count(ReadLog(), "Action\t"), 0u) << ReadLog();
    EXPECT_EQ(MainWindow(), window);
}

TEST_F(RecordedProgramTest, TheHotKeysDialogOpensFromItsCommandAndItsButtonOpensTheShortcutDialog) {
    constexpr UINT kHotKeys = 32809;
    constexpr int kCreateShortcut = 1033;
    const HWND window = StartFirstCopy(":silent");
    ASSERT_NE(window, nullptr);
    PostMessageA(window, WM_COMMAND, kHotKeys, 0);
    HWND keys = nullptr;
    ASSERT_TRUE(WaitFor([&keys] {
        keys = FindWindowA(nullptr, "Quillmere - System Wide Hot Key");
        return keys && IsWindowVisible(keys);
    }));
    DWORD_PTR result = 0;
    SendMessageTimeoutA(GetDlgItem(keys, kCreateShortcut), BM_CLICK, 0, 0, SMTO_NORMAL, 10000, &result);
    HWND shortcut = nullptr;
    ASSERT_TRUE(WaitFor([&shortcut] {
        shortcut = FindWindowA(nullptr, "Quillmere - Desktop Shortcut");
        return shortcut && IsWindowVisible(shortcut);
    }));
    // Above the hot keys dialog, which stays open.
    EXPECT_EQ(GetWindow(shortcut, GW_OWNER), keys);
    EXPECT_TRUE(IsWindowVisible(keys));
    SendMessageTimeoutA(GetDlgItem(shortcut, IDCANCEL), BM_CLICK, 0, 0, SMTO_NORMAL, 10000, &result);
    EXPECT_TRUE(WaitFor([shortcut] { return !IsWindow(shortcut); }));
    EXPECT_TRUE(IsWindowVisible(keys));
    SendMessageTimeoutA(GetDlgItem(keys, IDCANCEL), BM_CLICK, 0, 0, SMTO_NORMAL, 10000, &result);
    EXPECT_TRUE(WaitFor([keys] { return !IsWindow(keys); }));
    // Neither dialog wrote anything: no shortcut was chosen, no hot key confirmed.
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Quillmere\\Quillmere\\Settings", 0, KEY_READ, &key) ==
        ERROR_SUCCESS) {
        EXPECT_EQ(RegQueryValueExA(key, "ShutDown Computer Key", nullptr, nullptr, nullptr, nullptr),
                  ERROR_FILE_NOT_FOUND);
        RegCloseKey(key);
    }
    EXPECT_EQ(Count(ReadLog(), "Shortcut"), 0u);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
