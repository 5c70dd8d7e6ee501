#include "app/HandOff.h"

#include <QCoreApplication>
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
    switch (DeliverToRunningCopy(request, *services->channel)) {
    case HandOff::NoRunningCopy: return std::nullopt;
    case HandOff::Delivered: return 0;
    case HandOff::Failed: break;
    }
    return 1;
}

}  // namespace quillmere
