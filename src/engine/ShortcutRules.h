#pragma once

#include <optional>
#include <string>
#include <vector>

#include "system/DesktopShortcut.h"

namespace quillmere {

// The texts of the desktop shortcut dialog and command, shown alike by both programs.
namespace shortcut::texts {
inline constexpr char kSelectLabel[] = "&Select Action :-";
inline constexpr char kConfirmBox[] = "&Display Confirmation Dialog on Action Execution";
inline constexpr char kNothingSelected[] = "Please Select the Function from the list to continue.";
inline constexpr char kNoComponentSystem[] = "Could not Initialise Ole";
inline constexpr char kNotCreated[] = "Could not create Shortcut on Desktop";
inline constexpr char kCreated[] = "Shortcut created on Desktop Successfully";
// "%s - Desktop Shortcut" with the application title.
std::string Title();
}  // namespace shortcut::texts

// What the desktop shortcut dialog gives on OK: the chosen line and the confirmation box.
struct SelectedFunction {
    std::string line;
    bool withConfirmation = true;
};

// The dialog's lines, in order: the action code, a TAB and the action's name.
const std::vector<std::string>& ShortcutLines();

// The shortcut for a chosen line; none when the line does not start with a code and a TAB.
std::optional<DesktopShortcut> MakeDesktopShortcut(const std::string& line, bool withConfirmation,
                                                   const std::string& target);

}  // namespace quillmere
