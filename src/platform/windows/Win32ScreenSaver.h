#pragma once

#include "system/IScreenSaver.h"

namespace quillmere {

// The user's screen saver: the file the desktop settings name, a process whose file name
// ends in ".scr", and its windows on the "Screen-saver" desktop. Everything that starts,
// finds or closes it goes through the machine-call table.
class CWin32ScreenSaver : public IScreenSaver {
public:
    // HKEY_CURRENT_USER "Control Panel\Desktop" "SCRNSAVE.EXE", opened by the shell with
    // the verb "Open"; nothing when the key or the value is missing or empty. The shell's
    // result is not examined: always taken.
    RequestOutcome StartDefault() override;
    // Looks through a snapshot of the processes, from the first, and stops at the first
    // screen saver. Where the process list cannot be had: false with the reason.
    bool IsRunning(std::string& error) override;
    // WM_CLOSE to every visible window of the "Screen-saver" desktop, or to the
    // foreground window when that desktop cannot be opened; always taken.
    RequestOutcome Stop() override;
};

}  // namespace quillmere
