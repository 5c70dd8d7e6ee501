#pragma once

#include <windows.h>

#include <functional>

#include "system/ITerminationWatcher.h"

namespace quillmere {

// The console's requests to end the program (Ctrl+C, Ctrl+Break, closing the console).
// The end of the session comes to the main window instead (WM_QUERYENDSESSION,
// WM_ENDSESSION) and is the frame's business.
//
// The system calls the console handler on a thread of its own; the handler posts a
// message to a hidden message-only window that Watch makes on the calling thread, so the
// callback runs on that (the UI) thread from whatever message loop is running there,
// a modal dialog's included. When no loop takes the message up within the grace (the UI
// thread is stuck), the handler says the last word and leaves the event to the system,
// which ends the process. One watcher watches at a time.
class CConsoleTerminationWatcher : public ITerminationWatcher {
public:
    CConsoleTerminationWatcher() = default;
    ~CConsoleTerminationWatcher() override;
    CConsoleTerminationWatcher(const CConsoleTerminationWatcher&) = delete;
    CConsoleTerminationWatcher& operator=(const CConsoleTerminationWatcher&) = delete;

    void Watch(Request onRequest, Request lastWord) override;

    // The console control handler. After a close event it holds the system's end of the
    // process back until this watcher is destroyed, so the program ends its own way (the
    // system still ends the process after its own time limit).
    static BOOL WINAPI OnConsoleEvent(DWORD event);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    Request onRequest_;
    Request lastWord_;
    HWND window_ = nullptr;
};

}  // namespace quillmere
