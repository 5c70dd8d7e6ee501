#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/ActionCode.h"

namespace quillmere {

// One entry of the main menu: a command or a separator (id 0), with everything the
// menus, the toolbar, the accelerators and the status bar show for it.
struct CommandInfo {
    int id = 0;
    const char* menu = "";     // the popup it stands in
    const char* text = "";     // menu text; "\t" separates the key shown at the right
    const char* key = "";      // accelerator ("Ctrl+N"); empty for none
    const char* prompt = "";   // status-bar prompt; empty for none
    const char* tooltip = "";  // toolbar tooltip; the prompt when empty
};

// The one place that holds every command of the main menu, in menu order.
class CCommandTable {
public:
    static const std::vector<CommandInfo>& MainMenu();
    // The popups of the menu bar, in order.
    static const std::vector<const char*>& Popups();
    // Toolbar buttons in order; 0 stands for a separator between groups.
    static const std::vector<int>& ToolbarButtons();
    static const CommandInfo* Find(int id);
    // The commands that run an action code, as the menus and the toolbar give them.
    static const std::vector<std::pair<int, ActionCode>>& ActionCommands();
    // The tooltip of a command: its own, or its prompt.
    static std::string Tooltip(int id);
    // The message pane's text while nothing is highlighted.
    static const char* ReadyText() { return "Ready"; }
};

}  // namespace quillmere
