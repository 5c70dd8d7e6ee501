#pragma once

#include <windows.h>

namespace quillmere::win32 {

// The main window's private messages, the same numbers a second start sends.
inline constexpr UINT WM_TRAY_NOTIFY = WM_USER + 300;  // 1324: the tray icon's mouse messages
inline constexpr UINT WM_RUN_ACTION = WM_USER + 301;   // 1325: run the code in wParam
// Posted once by start-up: the command line's code runs as the loop's first message.
inline constexpr UINT WM_RUN_COMMAND_LINE = WM_APP + 1;
// Posted for each notice: its box comes once the handler that asked for it has returned (a
// second start waiting for a run request's answer is not kept waiting by it).
inline constexpr UINT WM_SHOW_NOTICE = WM_APP + 2;

// The window's clock timer: each tick lands just after the start of a wall-clock second.
inline constexpr UINT_PTR kClockTimerId = 12;
// The tray icon's id under the main window.
inline constexpr UINT kTrayIconId = 90;
// The main window's class name.
inline constexpr const char* kMainFrameClass = "QuillmereMainFrame";

}  // namespace quillmere::win32
