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

std::optional<RequestOutcome> CLinuxWindowSystem::CloseWindowsOfClasses(const std::vector<std::string>& classNames) {
    if (toplevels_.Offered())
        return std::nullopt;
    return x11_.CloseWindowsOfClasses(classNames);
}

bool CLinuxWindowSystem::CanSetMonitorPower(bool on) { return outputs_.Offered() || x11_.CanSetMonitorPower(on); }

RequestOutcome CLinuxWindowSystem::SetMonitorPower(bool on) {
    if (const std::optional<CWlrOutputPower::Outcome> outcome = outputs_.Set(on))
        return outcome->error == 0 ? RequestOutcome{} : RequestOutcome::Refused(outcome->error, outcome->words);
    return x11_.SetMonitorPower(on);
}

}  // namespace quillmere
