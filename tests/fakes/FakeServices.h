#pragma once

#include <filesystem>

#include "engine/AppEngine.h"
#include "fakes/FakeDesktopActions.h"
#include "fakes/FakeHotKeys.h"
#include "fakes/FakeWakeTimers.h"
#include "fakes/Fakes.h"
#include "fakes/TempFolder.h"
#include "settings/AppSettings.h"

namespace quillmere::test {

// Every system service as a fake, and the settings over a memory store with the data
// folder in a fresh temporary folder: what an engine or a window needs to be built.
struct FakeServices {
    FakeServices() {
        paths.dataFolder = folder.Path();
        paths.separator = std::filesystem::path::preferred_separator == L'\\' ? '\\' : '/';
        settings.SetStore(&store);
        settings.SetPaths(&paths);
    }
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

    TempFolder folder;
    FakeClock clock;
    FakeDateTimeText dateTime;
    FakePower power;
    FakeDesktop desktop;
    FakeErrors errors;
    FakePaths paths;
    MemorySettingsStore store;
    CAppSettings settings;
    FakeWakeTimers wakeTimers;
    FakeDesktopActions actions;
    FakeDesktopLaunchers launchers;
    FakeHotKeys hotKeys;
    FakeNotifier notifier;
    EngineServices services{clock,         dateTime,        power,
                            desktop,       errors,          settings,
                            wakeTimers,    actions.windows, actions.screenSaver,
                            actions.proxy, actions.dialUp,  launchers,
                            &notifier};
};

}  // namespace quillmere::test
