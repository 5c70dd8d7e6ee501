#pragma once

#include <string>

namespace quillmere {

// The countdown dialog as its controller sees it. Each program's dialog draws what it is
// told, runs the one timer it is asked for, and forwards the tick, the seconds box's
// changes, Do It Now (Enter) and Cancel (Escape, the close box).
class IConfirmationWindow {
public:
    virtual ~IConfirmationWindow() = default;

    virtual void ShowStatus(const std::string& text) = 0;
    virtual void ShowProgress(int value, int maximum) = 0;
    // Fills the seconds box; the box reports the change as if typed.
    virtual void ShowSecondsNextTime(int seconds) = 0;
    virtual std::string SecondsNextTime() const = 0;
    // The one tick to come, this many milliseconds from now; arming again replaces it.
    virtual void ArmTimer(int delayMs) = 0;
    virtual void StopTimer() = 0;
    // Above every window, in the foreground, the focus on Do It Now.
    virtual void TakeForeground() = 0;
    // The dialog's own box, with the application title and the information icon.
    virtual void Inform(const std::string& text) = 0;
    // The focus on the seconds box with its text selected, for the user to correct it.
    virtual void SelectSecondsNextTime() = 0;
    // Ends the dialog: accepted runs the action.
    virtual void Close(bool accepted) = 0;
};

}  // namespace quillmere
