#pragma once

namespace quillmere {

// The application title: the main window's exact title, the settings root, the tray tip,
// the caption of message boxes and part of the data file names.
inline constexpr const char* kAppTitle = "Quillmere";
// The name of the Linux desktop entry (without .desktop): the window's app id, the icon's
// name and the sender named in desktop notifications.
inline constexpr const char* kDesktopEntryId = "org.quillmere.Quillmere";

}  // namespace quillmere
