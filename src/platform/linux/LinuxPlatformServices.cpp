#include "platform/PlatformServices.h"
#include "platform/linux/LinuxClock.h"
#include "platform/linux/LinuxDateTimeText.h"
#include "platform/linux/LinuxPaths.h"
#include "platform/linux/LinuxPowerSession.h"
#include "platform/linux/LinuxSystemErrors.h"
#include "platform/linux/LocalInstanceChannel.h"
#include "platform/linux/PosixFileSystem.h"
#include "platform/linux/QtDesktopServices.h"
#include "platform/linux/QtSettingsStore.h"
#include "platform/linux/QtSoundPlayer.h"
#include "platform/linux/UnixSignalWatcher.h"
#include "platform/linux/X11KeyboardLocks.h"
#include "settings/AppTitle.h"

namespace quillmere {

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
    services->sound = std::make_unique<CQtSoundPlayer>();
    services->files = std::make_unique<CPosixFileSystem>();
    services->instance = std::make_unique<CLocalInstanceChannel>();
    services->termination = std::make_unique<CUnixSignalWatcher>();
    return services;
}

std::unique_ptr<HandOffServices> CreateHandOffServices() {
    auto services = std::make_unique<HandOffServices>();
    services->paths = std::make_unique<CLinuxPaths>();
    services->clock = std::make_unique<CLinuxClock>();
    services->dateTime = std::make_unique<CLinuxDateTimeText>();
    services->channel = std::make_unique<CLocalInstanceChannel>(CLocalInstanceChannel::Role::LookOnly);
    return services;
}

}  // namespace quillmere
