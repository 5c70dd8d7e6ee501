#include "app/HandOff.h"

#include <QCoreApplication>
#include <cstdio>
#include <memory>

#include "app/CommandLine.h"
#include "engine/ActionLog.h"
#include "platform/PlatformServices.h"
#include "settings/AppSettings.h"

namespace quillmere {

std::optional<int> HandOffToRunningCopy(int argc, char** argv) {
    // Only core Qt: the window system, the platform theme and the fonts (and loading their
    // libraries at all) cost a second start more than the whole hand-off.
    QCoreApplication probe(argc, argv);
    const std::unique_ptr<HandOffServices> services = CreateHandOffServices();
    CAppSettings settings;
    settings.SetPaths(services->paths.get());
    // The log's size check comes before anything else, even before the running copy.
    CActionLog([&settings] { return settings.GetLogFilePath(); }, *services->clock, *services->dateTime)
        .RemoveOversizedLog();
    const CommandLineRequest request =
        ReadCommandLine(ReduceCommandLine(JoinArguments(argc, argv), services->paths->ExecutablePath()));
    const HandOffResult result = DeliverToRunningCopy(request, *services->channel);
    if (result.handOff == HandOff::NoRunningCopy)
        return std::nullopt;
    if (const std::string line = HandOffErrorLine(result); !line.empty())
        std::fprintf(stderr, "%s\n", line.c_str());
    return HandOffExitStatus(result.handOff);
}

}  // namespace quillmere
