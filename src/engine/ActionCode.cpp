#include "engine/ActionCode.h"

namespace quillmere {

std::string EngineActionName(ActionCode code) {
    switch (code) {
    case action::ShutDown: return "ShutDown Computer";
    case action::ShutDownBrute: return "ShutDown Computer (Brute)";
    case action::LogOff: return "LogOff Current User";
    case action::LogOffBrute: return "LogOff Current User (Brute)";
    case action::Restart: return "Restart Computer";
    case action::RestartBrute: return "Restart Computer (Brute)";
    case action::CloseIEWindows: return "Close All IE Windows";
    case action::ToggleProxy: return "Toggle Use Proxy";
    case action::MonitorOff: return "Power Monitor Off";
    case action::StandBy: return "Stand By Computer";
    case action::Hibernate: return "Hibernate Computer";
    case action::HangUpModem: return "Hang Up Modem";
    case action::MonitorOn: return "Power Monitor On";
    case action::CloseBrowsers: return "Close Firefox and Internet Explorer";
    default: return std::string();
    }
}

}  // namespace quillmere
