#pragma once

#include <string>

// The texts of the installed software dialog, shown alike by both programs.
namespace quillmere::software::texts {

inline constexpr char kCloseButton[] = "Close";
inline constexpr char kExportButton[] = "&Export List";
// The list's name for assistive technology (the Qt program's; Windows names it itself).
inline constexpr char kListName[] = "Installed Softwares";
// "%s - " and the list's name, with the application title.
std::string Title();

}  // namespace quillmere::software::texts
