#pragma once

#include "frame/ClockPlan.h"

namespace quillmere {

// What the main frame's behaviour (CMainFrameController) asks of the window that draws
// it, in either gui.
class IMainFrameWindow {
public:
    enum class Bar { Tool, Status };

    virtual ~IMainFrameWindow() = default;

    // Shown as the View menu's mark; toggled by its command.
    virtual bool BarShown(Bar bar) const = 0;
    virtual void ToggleBar(Bar bar) = 0;

    // A tray that can hold the icon now.
    virtual bool TrayAvailable() const = 0;
    // Off the screen: hidden, not merely minimized.
    virtual bool IsHidden() const = 0;
    // Visible and not minimized: someone may look at it.
    virtual bool IsWatched() const = 0;
    // Into the tray; or minimized, within reach of a task bar.
    virtual void HideWindow() = 0;
    virtual void MinimizeWindow() = 0;

    // The clock's timer, armed again; and stopped for good while the program closes.
    virtual void ArmClockTimer(const CClockPlan::Arming& arming) = 0;
    // The tick's refresh of the schedule, after which the window arms the clock again.
    virtual void RefreshForTick() = 0;
    // A refresh once the event at hand is done: someone looks again.
    virtual void RefreshSoon() = 0;
    // The status bar's lock indicators (an empty text for a key that is off) and the
    // toolbar buttons' states.
    virtual void ShowIdleState(const char* caps, const char* num, const char* scroll) = 0;

    // The closing steps of the window: the clock and the tray's announcements stop, the
    // icon leaves the tray, the placement is saved.
    virtual void StopTimers() = 0;
    virtual void RemoveTrayIcon() = 0;
    virtual void SaveWindowPlacement() = 0;
    // Ends every event loop; the closing steps run once they have unwound.
    virtual void EndLoops() = 0;
};

}  // namespace quillmere
