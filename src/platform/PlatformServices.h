#pragma once

#include <memory>

#include "engine/IClock.h"
#include "engine/IDesktopServices.h"
#include "engine/IPowerSession.h"
#include "engine/ISystemErrors.h"
#include "frame/IKeyboardLocks.h"
#include "schedule/ISoundPlayer.h"
#include "settings/IDateTimeText.h"
#include "settings/IFileSystem.h"
#include "settings/IPlatformPaths.h"
#include "settings/ISettingsStore.h"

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
    std::unique_ptr<ISoundPlayer> sound;
    std::unique_ptr<IFileSystem> files;
};

// Implemented once per platform, chosen at build time.
std::unique_ptr<PlatformServices> CreatePlatformServices();

}  // namespace quillmere
