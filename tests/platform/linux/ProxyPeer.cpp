// Runs "Toggle Use Proxy" once in the real engine, with the proxy switch that the platform
// picks from this process's environment, and prints what the screen was asked, one line
// each. A process of its own for every run: GIO settles its settings backend, its schema
// folders and the user's configuration folder once per process.

#include <iostream>
#include <memory>
#include <string>

#include <QCoreApplication>

#include "engine/ActionCode.h"
#include "fakes/FakeServices.h"
#include "fakes/ScriptedEngine.h"
#include "platform/linux/LinuxProxySettings.h"

using namespace quillmere;

int main(int argc, char** argv) {
    // KDE's switch tells KIO over QtDBus.
    QCoreApplication app(argc, argv);
    test::FakeServices world;
    const std::unique_ptr<IProxySettings> proxy = MakeLinuxProxySettings();
    test::ScriptedEngine engine{EngineServices{
        world.clock, world.dateTime, world.power, world.desktop, world.errors, world.settings, world.wakeTimers,
        world.actions.windows, world.actions.screenSaver, *proxy, world.actions.dialUp, world.launchers}};
    engine.RunAction(action::ToggleProxy);
    for (const std::string& event : engine.events)
        std::cout << event << '\n';
    return 0;
}
