// The core's headers first: windows.h would rename their ReplaceFile to ReplaceFileA.
#include "platform/PlatformServices.h"
#include "settings/AppTitle.h"
#include "settings/StandardFileSystem.h"

#include "platform/windows/ConsoleTerminationWatcher.h"
#include "platform/windows/RasDialUp.h"
#include "platform/windows/RegistryInstalledSoftware.h"
#include "platform/windows/RegistrySettingsStore.h"
#include "platform/windows/RunKeyAutostart.h"
#include "platform/windows/ShellDesktopServices.h"
#include "platform/windows/ShellLinkLaunchers.h"
#include "platform/windows/TrayBalloonNotifier.h"
#include "platform/windows/Win32HotKeys.h"
#include "platform/windows/Win32ScreenSaver.h"
#include "platform/windows/Win32WindowSystem.h"
#include "platform/windows/WinINetProxy.h"
#include "platform/windows/WindowsClock.h"
#include "platform/windows/WindowsDateTimeText.h"
#include "platform/windows/WindowsInstanceChannel.h"
#include "platform/windows/WindowsKeyboardLocks.h"
#include "platform/windows/WindowsPaths.h"
#include "platform/windows/WindowsPowerSession.h"
#include "platform/windows/WindowsPowerStatus.h"
#include "platform/windows/WindowsSoundPlayer.h"
#include "platform/windows/WindowsSystemErrors.h"
#include "platform/windows/WindowsSystemSettings.h"
#include "platform/windows/WindowsWakeTimers.h"

namespace quillmere {

std::unique_ptr<PlatformServices> CreatePlatformServices() {
    auto services = std::make_unique<PlatformServices>();
    services->clock = std::make_unique<CWindowsClock>();
    services->dateTime = std::make_unique<CWindowsDateTimeText>();
    services->paths = std::make_unique<CWindowsPaths>();
    services->store = std::make_unique<CRegistrySettingsStore>(kAppTitle, kAppTitle);
    services->power = std::make_unique<CWindowsPowerSession>();
    services->desktop = std::make_unique<CShellDesktopServices>();
    services->errors = std::make_unique<CWindowsSystemErrors>();
    services->keyboardLocks = std::make_unique<CWindowsKeyboardLocks>();
    services->sound = std::make_unique<CWindowsSoundPlayer>();
    services->files = std::make_unique<CStandardFileSystem>();
    services->wakeTimers = std::make_unique<CWindowsWakeTimers>();
    services->powerStatus = std::make_unique<CWindowsPowerStatus>();
    services->windows = std::make_unique<CWin32WindowSystem>();
    services->screenSaver = std::make_unique<CWin32ScreenSaver>();
    services->proxy = std::make_unique<CWinINetProxy>();
    services->dialUp = std::make_unique<CRasDialUp>();
    services->launchers = std::make_unique<CShellLinkLaunchers>();
    services->notifier = std::make_unique<CTrayBalloonNotifier>();
    services->autostart = std::make_unique<CRunKeyAutostart>();
    services->hotKeys = std::make_unique<CWin32HotKeys>();
    services->installedSoftware = std::make_unique<CRegistryInstalledSoftware>();
    services->systemSettings = std::make_unique<CWindowsSystemSettings>();
    services->instance = std::make_unique<CWindowsInstanceChannel>(kAppTitle);
    services->termination = std::make_unique<CConsoleTerminationWatcher>();
    return services;
}

std::unique_ptr<HandOffServices> CreateHandOffServices() {
    auto services = std::make_unique<HandOffServices>();
    services->paths = std::make_unique<CWindowsPaths>();
    services->clock = std::make_unique<CWindowsClock>();
    services->dateTime = std::make_unique<CWindowsDateTimeText>();
    services->channel = std::make_unique<CWindowsInstanceChannel>(kAppTitle);
    return services;
}

// Windows always has its window system.
DisplayStartCheck CheckDisplayStart() { return {}; }

}  // namespace quillmere
