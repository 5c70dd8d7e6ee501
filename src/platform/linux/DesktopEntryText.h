#pragma once

#include <string>

#include "system/DesktopShortcut.h"

namespace quillmere {

namespace desktopentry {
// One argument of an Exec line: unchanged when it holds no reserved character, else in
// double quotes with `"`, `` ` ``, `$` and `\` escaped; `%` is doubled either way, so that
// no field code comes of it. The result still needs KeyValue.
std::string ExecArgument(const std::string& argument);
// A value as a key file line holds it: `\`, newline, tab and carriage return escaped, and
// a leading space written as `\s`.
std::string KeyValue(const std::string& text);
}  // namespace desktopentry

// The text of a launcher that starts the shortcut's target with its argument; without an
// Icon line when iconPath is empty.
std::string DesktopEntryText(const DesktopShortcut& shortcut, const std::string& iconPath);

}  // namespace quillmere
