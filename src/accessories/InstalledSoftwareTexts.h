#pragma once

#include <string>

// The texts of the installed software dialog, shown alike by both programs.
namespace quillmere::software::texts {

inline constexpr char kCloseButton[] = "Close";
inline constexpr char kExportButton[] = "&Export List";
// "%s - Installed Softwares" with the application title.
std::string Title();

}  // namespace quillmere::software::texts
