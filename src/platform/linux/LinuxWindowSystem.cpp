#include "platform/linux/LinuxWindowSystem.h"

namespace quillmere {

bool CLinuxWindowSystem::SeesWindows() { return toplevels_.Offered() || x11_.SeesWindows(); }

std::vector<IWindowSystem::Window> CLinuxWindowSystem::TopLevelWindows() {
    if (std::optional<std::vector<Window>> windows = toplevels_.List()) {
        listedByCompositor_ = true;
        return *windows;
    }
    listedByCompositor_ = false;
    return x11_.TopLevelWindows();
}

void CLinuxWindowSystem::RequestClose(WindowId window) {
    if (listedByCompositor_)
        toplevels_.Close(window);
    else
        x11_.RequestClose(window);
}

bool CLinuxWindowSystem::CanSetMonitorPower() { return outputs_.Offered() || x11_.CanSetMonitorPower(); }

unsigned CLinuxWindowSystem::SetMonitorPower(bool on) {
    refusal_.clear();
    if (const std::optional<CWlrOutputPower::Outcome> outcome = outputs_.Set(on)) {
        refusal_ = outcome->words;
        return outcome->error;
    }
    const unsigned error = x11_.SetMonitorPower(on);
    refusal_ = x11_.MonitorPowerRefusal();
    return error;
}

}  // namespace quillmere
