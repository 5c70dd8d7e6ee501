// A stand-in for the Windows platform factory until the platform's own lands; built only
// with QUILLMERE_STUB_PLATFORM_FACTORY. Its power seam refuses every request and never
// calls the system.
#include <windows.h>

#include <shellapi.h>

#include "frame/win32/FrameMessages.h"
#include "platform/PlatformServices.h"
#include "platform/windows/RegistrySettingsStore.h"
#include "platform/windows/WindowsClock.h"
#include "platform/windows/WindowsDateTimeText.h"
#include "platform/windows/WindowsPaths.h"
#include "platform/windows/WindowsSystemErrors.h"
#include "settings/AppTitle.h"

namespace quillmere {
namespace {

class CRefusingPower : public IPowerSession {
public:
    bool MayRequest(PowerKind /*kind*/) override { return true; }
    unsigned Request(PowerKind /*kind*/, bool /*force*/) override { return ERROR_NOT_SUPPORTED; }
};

class CShellDesktop : public IDesktopServices {
public:
    void OpenFile(const std::string& path) override {
        ShellExecuteA(nullptr, "Open", path.c_str(), nullptr, nullptr, SW_SHOW);
    }
    void OpenUrl(const std::string& url) override { OpenFile(url); }
};

class CSilentSound : public ISoundPlayer {
public:
    void PlayFileAsync(const std::string& /*path*/) override {}
};

class CKeyStateLocks : public IKeyboardLocks {
public:
    State Read() const override {
        return State{(GetKeyState(VK_CAPITAL) & 1) != 0, (GetKeyState(VK_NUMLOCK) & 1) != 0,
                     (GetKeyState(VK_SCROLL) & 1) != 0};
    }
};

// The running copy is the top-level window titled exactly with the application title.
class CWindowTitleChannel : public IInstanceServer {
public:
    RunningCopy FindRunningCopy() override {
        window_ = FindWindowA(nullptr, kAppTitle);
        return window_ && IsWindow(window_) ? RunningCopy::Found : RunningCopy::Absent;
    }
    void ShowRunningCopy() override {
        ShowWindow(window_, SW_SHOW);
        SetForegroundWindow(window_);
    }
    void PostDailyActions() override { PostMessageA(window_, WM_COMMAND, 32827, 0); }
    bool SendRunAction(int code) override {
        DWORD_PTR answer = 0;
        return SendMessageTimeoutA(window_, win32::WM_RUN_ACTION, static_cast<WPARAM>(code),
                                   static_cast<LPARAM>(code), SMTO_NORMAL, 0x7FFFFFFF, &answer) != 0;
    }
    // The main window receives the requests itself.
    void Serve(IInstanceRequests* /*target*/) override {}

private:
    HWND window_ = nullptr;
};

}  // namespace

std::unique_ptr<PlatformServices> CreatePlatformServices() {
    auto services = std::make_unique<PlatformServices>();
    services->clock = std::make_unique<CWindowsClock>();
    services->dateTime = std::make_unique<CWindowsDateTimeText>();
    services->paths = std::make_unique<CWindowsPaths>();
    services->store = std::make_unique<CRegistrySettingsStore>(kAppTitle, kAppTitle);
    services->power = std::make_unique<CRefusingPower>();
    services->desktop = std::make_unique<CShellDesktop>();
    services->errors = std::make_unique<CWindowsSystemErrors>();
    services->keyboardLocks = std::make_unique<CKeyStateLocks>();
    services->sound = std::make_unique<CSilentSound>();
    services->instance = std::make_unique<CWindowTitleChannel>();
    return services;
}

std::unique_ptr<HandOffServices> CreateHandOffServices() {
    auto services = std::make_unique<HandOffServices>();
    services->paths = std::make_unique<CWindowsPaths>();
    services->clock = std::make_unique<CWindowsClock>();
    services->dateTime = std::make_unique<CWindowsDateTimeText>();
    services->channel = std::make_unique<CWindowTitleChannel>();
    return services;
}

}  // namespace quillmere
