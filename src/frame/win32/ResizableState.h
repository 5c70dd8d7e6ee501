#pragma once

#include <windows.h>

#include <string>

namespace quillmere {
class CAppSettings;
}

namespace quillmere::win32 {

// Keeps a top-level window's place between runs: the normal rectangle and show state of
// GetWindowPlacement, as one text entry "WindowPlacement" in a section the caller names.
class CResizableState {
public:
    explicit CResizableState(CAppSettings& settings) : settings_(settings) {}
    // The window whose placement is saved and restored; null saves and loads nothing.
    virtual HWND GetPlacementWindow() = 0;
    virtual ~CResizableState() = default;
    CResizableState(const CResizableState&) = delete;
    CResizableState& operator=(const CResizableState&) = delete;

    // False when there is no window, the system gives no placement or the store fails.
    bool SavePlacement(const std::string& section);
    // A missing or malformed value, or an empty rectangle, leaves the window as it is.
    // The rectangle is first fitted onto the monitors.
    bool LoadPlacement(const std::string& section);

    // A rectangle that meets a monitor's work area stays, cut along a side longer than all
    // the work areas together; one that meets none moves into the nearest work area,
    // cut to it where it does not fit.
    static RECT FitOntoMonitors(const RECT& stored);

private:
    CAppSettings& settings_;
};

}  // namespace quillmere::win32
