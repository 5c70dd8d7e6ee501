#include "frame/TrayFallback.h"

namespace quillmere {

CTrayFallback::Move CTrayFallback::Leave(bool trayAvailable) {
    trayAvailable_ = trayAvailable;
    minimizedForWant_ = !trayAvailable;
    return trayAvailable ? Move::Hide : Move::Minimize;
}

CTrayFallback::Move CTrayFallback::TrayChanged(bool trayAvailable, bool windowHidden) {
    // Trays announce themselves more than once; only a change moves the window.
    if (trayAvailable_ == trayAvailable)
        return Move::Stay;
    trayAvailable_ = trayAvailable;
    if (trayAvailable) {
        const bool wanted = minimizedForWant_;
        minimizedForWant_ = false;
        return wanted ? Move::Hide : Move::Stay;
    }
    if (!windowHidden)
        return Move::Stay;
    minimizedForWant_ = true;
    return Move::Minimize;
}

}  // namespace quillmere
