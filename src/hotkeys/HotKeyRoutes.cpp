#include "hotkeys/HotKeyRoutes.h"

namespace quillmere {

ActionCode HotKeyActionCode(int hotKeyId) {
    switch (hotKeyId) {
    case 1007: return action::MonitorOff;
    case 1008: return action::StandBy;
    case 1009: return action::Hibernate;
    case 1010: return action::HangUpModem;
    case 1013: return action::ToggleProxy;
    case 1015: return action::ShutDown;
    case 1017: return action::LogOff;
    case 1019: return action::ShutDownBrute;
    case 1021: return action::Restart;
    case 1023: return action::CloseIEWindows;
    case 1027: return action::RestartBrute;
    case 1030: return action::LogOffBrute;
    default: return action::None;
    }
}

}  // namespace quillmere
