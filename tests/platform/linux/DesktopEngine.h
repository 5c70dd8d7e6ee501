#pragma once

// The real engine over some real desktop services (windows, screen saver, web browser),
// every other service a fake, the screen a script.

#include <string>
#include <vector>

#include "engine/AppEngine.h"
#include "fakes/FakeServices.h"
#include "fakes/LogMessages.h"
#include "fakes/ScriptedEngine.h"

namespace quillmere::test {

struct DesktopEngine {
    DesktopEngine(IWindowSystem& windows, IScreenSaver& screenSaver, IDesktopServices* desktop = nullptr)
        : engine(EngineServices{fakes.clock, fakes.dateTime, fakes.power, desktop ? *desktop : fakes.desktop,
                                fakes.errors, fakes.settings, fakes.wakeTimers, windows, screenSaver,
                                fakes.actions.proxy, fakes.actions.dialUp, fakes.launchers, &fakes.notifier}) {}

    // The log's messages without their date-time text.
    std::vector<std::string> LogMessages() const {
        return test::LogMessages(fakes.settings.GetLogFilePath(), fakes.dateTime.FormatDateTime(fakes.clock.Now()));
    }

    FakeServices fakes;
    ScriptedEngine engine;
};

}  // namespace quillmere::test
