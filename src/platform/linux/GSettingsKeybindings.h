#pragma once

#include <string>

namespace quillmere {

// GNOME's custom keybindings, through GIO in the settings backend the environment picks
// (dconf, or GSETTINGS_BACKEND=keyfile): the list of paths in the key
// "custom-keybindings" of org.gnome.settings-daemon.plugins.media-keys, and at each path
// the relocatable ...media-keys.custom-keybinding with its name, command and binding.
// GNOME's settings daemon runs the command when the binding is pressed. Only the paths
// given are written; the user's other bindings are read, never changed.
class CGSettingsKeybindings {
public:
    enum class Outcome { Done, Taken, Failed };

    // Both schemas are installed (GIO would abort on a missing one, so nothing else is
    // touched without them).
    static bool Available();
    // Writes the binding at path and adds the path to the list. Taken, writing nothing, when
    // a binding at a path outside ownPrefix, or one of GNOME's own keys (the window
    // manager's, the shell's, the media keys'), holds the accelerator already. Failed when
    // a key cannot be written (locked down).
    static Outcome Set(const std::string& path, const std::string& name, const std::string& command,
                       const std::string& binding, const std::string& ownPrefix);
    // Takes the path out of the list and resets its keys; nothing when it is not there.
    static void Remove(const std::string& path);
};

}  // namespace quillmere
