#pragma once

#include <memory>

#include "settings/PlatformTexts.h"
#include "system/IAutostart.h"
#include "system/IClock.h"
#include "system/IClockTimer.h"
#include "system/IDateTimeText.h"
#include "system/IDesktopLaunchers.h"
#include "system/IDesktopServices.h"
#include "system/IDialUpConnections.h"
#include "system/IDisplayConnection.h"
#include "system/IFileSystem.h"
#include "system/IHotKeys.h"
#include "system/IInstalledSoftware.h"
#include "system/IInstanceChannel.h"
#include "system/IInstanceServer.h"
#include "system/IKeyboardLocks.h"
#include "system/INotifier.h"
#include "system/IPlatformPaths.h"
#include "system/IPowerSession.h"
#include "system/IPowerStatus.h"
#include "system/IProxySettings.h"
#include "system/IScreenSaver.h"
#include "system/ISettingsStore.h"
#include "system/ISoundPlayer.h"
#include "system/ISystemErrors.h"
#include "system/ISystemSettings.h"
#include "system/ITerminationWatcher.h"
#include "system/ITrayHost.h"
#include "system/IWakeTimers.h"
#include "system/IWallClockWatcher.h"
#include "system/IWindowSystem.h"

namespace quillmere {

// The system services of one platform, made by that platform's factory.
struct PlatformServices {
    std::unique_ptr<IClock> clock;
    std::unique_ptr<IDateTimeText> dateTime;
    std::unique_ptr<IPlatformPaths> paths;
    std::unique_ptr<ISettingsStore> store;
    std::unique_ptr<IPowerSession> power;
    std::unique_ptr<IDesktopServices> desktop;
    std::unique_ptr<ISystemErrors> errors;
    std::unique_ptr<IKeyboardLocks> keyboardLocks;
    // None where the main window itself learns whether the shell holds its icon.
    std::unique_ptr<ITrayHost> trayHost;
    std::unique_ptr<ISoundPlayer> sound;
    std::unique_ptr<IFileSystem> files;
    std::unique_ptr<IWakeTimers> wakeTimers;
    std::unique_ptr<IPowerStatus> powerStatus;
    std::unique_ptr<IWindowSystem> windows;
    std::unique_ptr<IScreenSaver> screenSaver;
    std::unique_ptr<IProxySettings> proxy;
    std::unique_ptr<IDialUpConnections> dialUp;
    std::unique_ptr<IDesktopLaunchers> launchers;
    // Where the user learns of refused actions; the frames show a box where it cannot.
    std::unique_ptr<INotifier> notifier;
    // The forms of the texts that name a Windows mechanism on this system.
    const CPlatformTexts* texts = &CPlatformTexts::Windows();
    std::unique_ptr<IHotKeys> hotKeys;
    std::unique_ptr<IInstalledSoftware> installedSoftware;
    std::unique_ptr<ISystemSettings> systemSettings;
    // Reads and writes through `files`.
    std::unique_ptr<IAutostart> autostart;
    // Finding no running copy makes this process the running copy.
    std::unique_ptr<IInstanceServer> instance;
    std::unique_ptr<ITerminationWatcher> termination;
    // None where the toolkit never ends the program on its own when the display goes.
    std::unique_ptr<IDisplayConnection> display;
    // None where the window system tells the main window itself.
    std::unique_ptr<IWallClockWatcher> wallClock;
    // None where the window system's own timer is precise enough.
    std::unique_ptr<IClockTimer> clockTimer;
};

// The few services of a second start's quick hand-off, which runs before the window
// system is up. Its channel only looks for a running copy that answers at once: it never
// becomes the running copy.
struct HandOffServices {
    std::unique_ptr<IPlatformPaths> paths;
    std::unique_ptr<IClock> clock;
    std::unique_ptr<IDateTimeText> dateTime;
    std::unique_ptr<IInstanceChannel> channel;
};

// What may keep the window system from coming up, looked at before it does: a notice for
// the start, and the reason added to "no display could be opened" should none open. Both
// null when nothing is amiss.
struct DisplayStartCheck {
    const char* notice = nullptr;
    const char* noDisplayReason = nullptr;
};

// Implemented once per platform, chosen at build time. Making the services does not act
// on the system yet.
std::unique_ptr<PlatformServices> CreatePlatformServices();
std::unique_ptr<HandOffServices> CreateHandOffServices();
DisplayStartCheck CheckDisplayStart();

}  // namespace quillmere
