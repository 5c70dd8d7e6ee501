#pragma once

#include <windows.h>

#include <string>

namespace quillmere::win32 {

// What one message box shows: MessageBoxA's owner, text, caption and style.
struct MessageBoxRequest {
    HWND owner = nullptr;
    std::string title;
    std::string text;
    UINT style = MB_OK;
};

// Answers boxes in a user's place (tests). Installed, it is asked instead of showing a box.
class IMessageBoxScript {
public:
    virtual ~IMessageBoxScript() = default;
    // The button pressed (IDOK, IDYES, IDNO, ...).
    virtual int Next(const MessageBoxRequest& request) = 0;
};

// The one way the Windows program's windows show a message box.
class CMessageBox {
public:
    // Waits for the answer; the frame's timer and messages keep being served meanwhile.
    static int Ask(const MessageBoxRequest& request);
    // The application's warning: its title as the caption, OK and the warning icon.
    static void Warn(HWND owner, const std::string& text);
    // A dialog's note on what it cannot take: the same with the information icon.
    static void Inform(HWND owner, const std::string& text);
    // Null ends the script: boxes wait for the user again.
    static void SetScript(IMessageBoxScript* script);
};

}  // namespace quillmere::win32
