#pragma once

#include <windows.h>

namespace quillmere {

// The calling thread's messages served from inside a wait, so the program's windows,
// timers and commands keep working meanwhile.
class CThreadMessages {
public:
    // Dispatches every message waiting in the queue. False once WM_QUIT came: it is posted
    // again for the main loop, and the wait should end.
    static bool DispatchWaiting();
    // Blocks until a message arrives or the time has passed, whichever comes first.
    static void WaitForNext(DWORD milliseconds);
    // Serves the messages for the whole time; false when WM_QUIT ended it early.
    static bool ServeFor(DWORD milliseconds);
};

}  // namespace quillmere
