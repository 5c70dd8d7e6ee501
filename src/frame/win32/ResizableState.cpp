#include "frame/win32/ResizableState.h"

#include <algorithm>

#include "frame/WindowPlacementText.h"
#include "settings/AppSettings.h"

namespace quillmere::win32 {
namespace {

// Far beyond any screen, yet small enough that the arithmetic below cannot overflow.
constexpr long long kCoordinateLimit = 1 << 24;

LONG Bounded(long long value) { return static_cast<LONG>(std::clamp(value, -kCoordinateLimit, kCoordinateLimit)); }

RECT WorkArea(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!monitor || !GetMonitorInfoA(monitor, &info))
        return RECT{0, 0, 0, 0};
    return info.rcWork;
}

}  // namespace

bool CResizableState::SavePlacement() {
    const HWND window = GetPlacementWindow();
    if (!window)
        return false;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(window, &placement))
        return false;
    CWindowPlacementText::Values values;
    values.left = placement.rcNormalPosition.left;
    values.top = placement.rcNormalPosition.top;
    values.right = placement.rcNormalPosition.right;
    values.bottom = placement.rcNormalPosition.bottom;
    values.showCommand = static_cast<int>(placement.showCmd);
    values.flags = static_cast<int>(placement.flags);
    return settings_.SetString(placement_, CWindowPlacementText::Format(values));
}

bool CResizableState::LoadPlacement() {
    const std::string text = settings_.GetString(placement_);
    if (text.empty())
        return false;
    const HWND window = GetPlacementWindow();
    if (!window)
        return false;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(window, &placement))
        return false;
    const std::optional<CWindowPlacementText::Values> values = CWindowPlacementText::Parse(text);
    if (!values || static_cast<long long>(values->right) - values->left <= 0 ||
        static_cast<long long>(values->bottom) - values->top <= 0)
        return false;
    const RECT stored{Bounded(values->left), Bounded(values->top), Bounded(values->right), Bounded(values->bottom)};
    placement.rcNormalPosition = FitOntoMonitors(stored);
    placement.showCmd = static_cast<UINT>(values->showCommand);
    placement.flags = static_cast<UINT>(values->flags);
    return SetWindowPlacement(window, &placement) != FALSE;
}

RECT CResizableState::FitOntoMonitors(const RECT& stored) {
    RECT rect = stored;
    // All work areas together: the virtual screen less the task bars.
    const RECT bounds{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                      GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                      GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    if (bounds.right > bounds.left && rect.right - rect.left > bounds.right - bounds.left) {
        rect.left = bounds.left;
        rect.right = bounds.right;
    }
    if (bounds.bottom > bounds.top && rect.bottom - rect.top > bounds.bottom - bounds.top) {
        rect.top = bounds.top;
        rect.bottom = bounds.bottom;
    }
    if (MonitorFromRect(&rect, MONITOR_DEFAULTTONULL))
        return rect;
    const RECT area = WorkArea(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST));
    if (area.right <= area.left || area.bottom <= area.top)
        return rect;
    const LONG width = std::min(rect.right - rect.left, area.right - area.left);
    const LONG height = std::min(rect.bottom - rect.top, area.bottom - area.top);
    const LONG x = std::clamp(rect.left, area.left, area.right - width);
    const LONG y = std::clamp(rect.top, area.top, area.bottom - height);
    return RECT{x, y, x + width, y + height};
}

}  // namespace quillmere::win32
