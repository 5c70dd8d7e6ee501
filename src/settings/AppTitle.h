#pragma once

namespace quillmere {

// The application title: the main window's exact title, the settings root, the tray tip,
// the caption of message boxes and part of the data file names.
inline constexpr const char* kAppTitle = "Quillmere";

}  // namespace quillmere
