#pragma once

#include <optional>
#include <string>
#include <vector>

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

// A launcher on the user's desktop that starts the program with an action code.
struct DesktopShortcut {
    // "<action> (With Confirmation)" or "<action> (Without Confirmation)": the file's name
    // without its extension.
    std::string name;
    std::string description;
    // The program's absolute path and its one argument.
    std::string target;
    int argument = 0;

    bool operator==(const DesktopShortcut& o) const {
        return name == o.name && description == o.description && target == o.target && argument == o.argument;
    }
};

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

// Putting launchers on the user's desktop.
class IDesktopLaunchers {
public:
    virtual ~IDesktopLaunchers() = default;
    // Readies the system's shell objects for this use; false when it cannot (the system's
    // last error says why).
    virtual bool Begin() = 0;
    virtual void End() = 0;
    // Makes the launcher, replacing one of the same name; false when it could not be made
    // (the system's last error says why), and nothing half made is left behind.
    virtual bool Create(const DesktopShortcut& shortcut) = 0;
};

}  // namespace quillmere
