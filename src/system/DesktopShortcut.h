#pragma once

#include <string>

namespace quillmere {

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

}  // namespace quillmere
