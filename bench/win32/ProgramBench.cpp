// The Windows program with a big schedule, run beside this program (under Wine on Linux,
// driven by tools/bench-windows): for each size, the time from the start of Quillmere.exe
// to its main window shown and answering, one refresh of the schedule, and the exit with
// its save of every row. Prints figures; asserts nothing.
//
//   program_bench.exe [--runs N] [--entries 1000,10000,100000]
//
// The schedule holds that many entries, 37 seconds apart from two hours on, so none falls
// due while it runs. Each run starts from no settings but the tip of the day turned off.

// The core's headers first: windows.h would rename their ReplaceFile to ReplaceFileA.
#include "base/Moment.h"
#include "platform/windows/WindowsClock.h"
#include "platform/windows/WindowsDateTimeText.h"

#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kTitle = "Quillmere";
constexpr UINT kRefreshCommand = 32808;
constexpr UINT kTrayExit = 32788;
constexpr int kRefreshes = 20;
constexpr int kTimeOutMs = 120000;

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Stats {
    std::vector<double> values;
    void Add(double v) {
        if (v >= 0)
            values.push_back(v);
    }
    std::string Text() const {
        if (values.empty())
            return "-";
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        char text[96];
        std::snprintf(text, sizeof text, "%.2f (%.2f-%.2f)", sorted[sorted.size() / 2], sorted.front(), sorted.back());
        return text;
    }
};

std::string ProgramPath(const char* name) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1) + name;
}

std::string DataPath(const char* name) {
    char folder[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, folder);
    return std::string(folder) + "\\" + name;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    return static_cast<bool>(file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())));
}

long long FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The file's last write, in 100 ns; 0 when it is not there.
unsigned long long LastWrite(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<unsigned long long>(data.ftLastWriteTime.dwHighDateTime) << 32) |
           data.ftLastWriteTime.dwLowDateTime;
}

// Fresh settings, with the tip of the day off so that the start shows the window alone.
void ResetSettings() {
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Quillmere");
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Quillmere\\Quillmere\\Tip", 0, nullptr, 0, KEY_WRITE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return;
    const DWORD off = 1;
    RegSetValueExA(key, "StartUp", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof off);
    RegCloseKey(key);
}

// The schedule file of `entries` entries; its size in bytes.
std::size_t WriteSchedule(int entries) {
    const quillmere::CWindowsDateTimeText texts;
    const quillmere::Moment first = quillmere::CWindowsClock().Now().AddSeconds(7200);
    std::string bytes;
    for (int i = 0; i < entries; ++i)
        bytes += std::to_string(1 + i % 15) + " 1 " + texts.FormatDateTime(first.AddSeconds(37LL * i)) + "\r\r\n";
    WriteFileBytes(DataPath("Actions.txt"), bytes);
    return bytes.size();
}

HWND ShownMainWindow() {
    const HWND window = FindWindowA(nullptr, kTitle);
    return window && IsWindowVisible(window) ? window : nullptr;
}

int ListRows(HWND window) {
    // The view's window holds the list.
    for (HWND child = FindWindowExA(window, nullptr, nullptr, nullptr); child;
         child = FindWindowExA(window, child, nullptr, nullptr)) {
        if (const HWND list = FindWindowExA(child, nullptr, WC_LISTVIEWA, nullptr))
            return static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    }
    return -1;
}

// Milliseconds of one message sent to the window and answered; -1 on a time-out.
double RoundTrip(HWND window, UINT message, WPARAM wParam) {
    const Clock::time_point start = Clock::now();
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window, message, wParam, 0, SMTO_NORMAL, kTimeOutMs, &result))
        return -1;
    return MillisecondsSince(start);
}

struct Figures {
    Stats shown;      // start to the window shown and answering
    Stats refresh;    // one refresh, sent and answered
    Stats roundTrip;  // an empty message, sent and answered
    Stats save;       // the exit command to the schedule file replaced by the exit's save
    Stats exit;       // the exit command to the end of the process
};

void RunOnce(int entries, Figures& figures) {
    ResetSettings();
    DeleteFileA(DataPath("Quillmere.txt").c_str());
    const std::size_t bytes = WriteSchedule(entries);

    std::string commandLine = "\"" + ProgramPath("Quillmere.exe") + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const Clock::time_point start = Clock::now();
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        std::fprintf(stderr, "program_bench: Quillmere.exe did not start (%lu)\n", GetLastError());
        return;
    }
    HWND window = nullptr;
    while (!(window = ShownMainWindow()) && MillisecondsSince(start) < kTimeOutMs &&
           WaitForSingleObject(process.hProcess, 1) == WAIT_TIMEOUT) {
    }
    if (window && RoundTrip(window, WM_NULL, 0) >= 0) {
        figures.shown.Add(MillisecondsSince(start));
        const int rows = ListRows(window);
        if (rows != entries)
            std::fprintf(stderr, "program_bench: the list holds %d rows of %d\n", rows, entries);
        for (int i = 0; i < kRefreshes; ++i) {
            figures.roundTrip.Add(RoundTrip(window, WM_NULL, 0));
            figures.refresh.Add(RoundTrip(window, WM_COMMAND, kRefreshCommand));
        }
        // The exit writes the file anew, even unchanged: its last write moves.
        const std::string schedule = DataPath("Actions.txt");
        const unsigned long long written = LastWrite(schedule);
        const Clock::time_point exit = Clock::now();
        PostMessageA(window, WM_COMMAND, kTrayExit, 0);
        while (LastWrite(schedule) == written && MillisecondsSince(exit) < kTimeOutMs &&
               WaitForSingleObject(process.hProcess, 1) == WAIT_TIMEOUT) {
        }
        if (LastWrite(schedule) != written)
            figures.save.Add(MillisecondsSince(exit));
        if (WaitForSingleObject(process.hProcess, kTimeOutMs) == WAIT_OBJECT_0)
            figures.exit.Add(MillisecondsSince(exit));
        if (FileSize(DataPath("Actions.txt")) != static_cast<long long>(bytes))
            std::fprintf(stderr, "program_bench: the saved schedule differs in size from the one loaded\n");
    } else if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
        std::fprintf(stderr, "program_bench: Quillmere.exe ended before it showed its window\n");
    } else {
        std::fprintf(stderr, "program_bench: no window shown within %d s\n", kTimeOutMs / 1000);
    }
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

std::vector<int> ParseSizes(const char* text) {
    std::vector<int> sizes;
    for (const char* at = text; *at;) {
        char* end = nullptr;
        const long value = std::strtol(at, &end, 10);
        if (end == at)
            break;
        if (value > 0)
            sizes.push_back(static_cast<int>(value));
        at = *end == ',' ? end + 1 : end;
    }
    return sizes;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    std::vector<int> sizes = {1000, 10000, 100000};
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--entries") == 0)
            sizes = ParseSizes(argv[++i]);
    }
    std::printf("%-8s %-28s %-24s %-22s %-28s %s\n", "entries", "start to shown window, ms", "one refresh, ms",
                "empty round trip, ms", "exit to the schedule saved, ms", "exit to the end, ms");
    // The first start in a fresh Wine prefix also sets up Wine's desktop: not counted.
    Figures warmUp;
    RunOnce(10, warmUp);
    for (const int entries : sizes) {
        Figures figures;
        for (int run = 0; run < runs; ++run)
            RunOnce(entries, figures);
        std::printf("%-8d %-28s %-24s %-22s %-28s %s\n", entries, figures.shown.Text().c_str(),
                    figures.refresh.Text().c_str(), figures.roundTrip.Text().c_str(), figures.save.Text().c_str(),
                    figures.exit.Text().c_str());
        std::fflush(stdout);
    }
    DeleteFileA(DataPath("Actions.txt").c_str());
    return 0;
}
