#pragma once

#include <windows.h>

#include "settings/SettingsKeys.h"

namespace quillmere {
class CAppSettings;
}

namespace quillmere::win32 {

// Keeps a top-level window's place between runs: the normal rectangle and show state of
// GetWindowPlacement, as the text setting of the settings table that the window names.
class CResizableState {
public:
    // placement is the text row of the settings table that holds this window's place.
    CResizableState(CAppSettings& settings, Setting placement) : settings_(settings), placement_(placement) {}
    // The window whose placement is saved and restored; null saves and loads nothing.
    virtual HWND GetPlacementWindow() = 0;
    virtual ~CResizableState() = default;
    CResizableState(const CResizableState&) = delete;
    CResizableState& operator=(const CResizableState&) = delete;

    // False when there is no window, the system gives no placement or the store fails.
    bool SavePlacement();
    // A missing or malformed value, or an empty rectangle, leaves the window as it is.
    // The rectangle is first fitted onto the monitors.
    bool LoadPlacement();

    // A rectangle that meets a monitor's work area stays, cut along a side longer than all
    // the work areas together; one that meets none moves into the nearest work area,
    // cut to it where it does not fit.
    static RECT FitOntoMonitors(const RECT& stored);

private:
    CAppSettings& settings_;
    Setting placement_;
};

}  // namespace quillmere::win32
