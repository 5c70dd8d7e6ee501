#include "platform/PlatformServices.h"
#include "platform/linux/DBusNotifier.h"
#include "platform/linux/DesktopEntryLaunchers.h"
#include "platform/linux/GioInstalledSoftware.h"
#include "platform/linux/LinuxClock.h"
#include "platform/linux/LinuxDateTimeText.h"
#include "platform/linux/LinuxHotKeys.h"
#include "platform/linux/LinuxPaths.h"
#include "platform/linux/LinuxPowerSession.h"
#include "platform/linux/LinuxPowerStatus.h"
#include "platform/linux/LinuxProxySettings.h"
#include "platform/linux/LinuxScreenSaver.h"
#include "platform/linux/LinuxSystemErrors.h"
#include "platform/linux/LinuxSystemSettings.h"
#include "platform/linux/LinuxTrayHost.h"
#include "platform/linux/LinuxWakeTimers.h"
#include "platform/linux/LinuxWindowSystem.h"
#include "platform/linux/LocalInstanceChannel.h"
#include "platform/linux/NetworkManagerDialUp.h"
#include "platform/linux/PosixFileSystem.h"
#include "platform/linux/QtDesktopServices.h"
#include "platform/linux/QtSettingsStore.h"
#include "platform/linux/QtSoundPlayer.h"
#include "platform/linux/TimerFdClockTimer.h"
#include "platform/linux/TimerFdClockWatcher.h"
#include "platform/linux/UnixSignalWatcher.h"
#include "platform/linux/WaylandPluginCheck.h"
#include "platform/linux/X11DisplayConnection.h"
#include "platform/linux/X11KeyboardLocks.h"
#include "platform/linux/XdgAutostart.h"
#include "settings/AppTitle.h"

#include <QCoreApplication>
#include <QFile>

namespace quillmere {
namespace {

// The kernel's files, below QUILLMERE_SYSFS_ROOT when that is set (so that tests of the
// whole program never reach the real machine's).
QString SysfsPath(const char* path) {
    const QString root = qEnvironmentVariable("QUILLMERE_SYSFS_ROOT");
    return (root.isEmpty() ? QStringLiteral("/sys") : root) + QLatin1String(path);
}

}  // namespace

std::unique_ptr<PlatformServices> CreatePlatformServices() {
    auto services = std::make_unique<PlatformServices>();
    services->clock = std::make_unique<CLinuxClock>();
    services->dateTime = std::make_unique<CLinuxDateTimeText>();
    services->paths = std::make_unique<CLinuxPaths>();
    services->store = std::make_unique<CQtSettingsStore>(kAppTitle, kAppTitle);
    services->power = std::make_unique<CLinuxPowerSession>();
    services->desktop = std::make_unique<CQtDesktopServices>();
    services->errors = std::make_unique<CLinuxSystemErrors>();
    services->keyboardLocks = std::make_unique<CX11KeyboardLocks>();
    services->trayHost = std::make_unique<CLinuxTrayHost>();
    services->sound = std::make_unique<CQtSoundPlayer>();
    services->files = std::make_unique<CPosixFileSystem>();
    services->wakeTimers = std::make_unique<CLinuxWakeTimers>(SysfsPath("/class/rtc/rtc0/wakealarm"));
    services->powerStatus = std::make_unique<CLinuxPowerStatus>(SysfsPath("/class/power_supply"));
    services->proxy = MakeLinuxProxySettings();
    services->dialUp = std::make_unique<CNetworkManagerDialUp>();
    services->windows = std::make_unique<CLinuxWindowSystem>();
    services->screenSaver = std::make_unique<CLinuxScreenSaver>();
    services->launchers = std::make_unique<CDesktopEntryLaunchers>();
    services->notifier = std::make_unique<CDBusNotifier>();
    services->texts = &CPlatformTexts::Linux();
    services->autostart = std::make_unique<CXdgAutostart>(*services->files);
    // A desktop that binds keys to commands runs this program, as it is installed.
    services->hotKeys =
        std::make_unique<CLinuxHotKeys>(QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());
    services->installedSoftware = std::make_unique<CGioInstalledSoftware>();
    services->systemSettings = std::make_unique<CLinuxSystemSettings>();
    services->instance = std::make_unique<CLocalInstanceChannel>();
    services->termination = std::make_unique<CUnixSignalWatcher>();
    services->display = std::make_unique<CX11DisplayConnection>();
    services->wallClock = std::make_unique<CTimerFdClockWatcher>();
    services->clockTimer = std::make_unique<CTimerFdClockTimer>();
    return services;
}

DisplayStartCheck CheckDisplayStart() {
    // A Wayland session without Qt's Wayland platform plugin.
    if (!CWaylandPluginCheck::PluginMissing(CWaylandPluginCheck::Gather()))
        return {};
    return {CWaylandPluginCheck::kMissingNotice, CWaylandPluginCheck::kNoDisplayReason};
}

}  // namespace quillmere
