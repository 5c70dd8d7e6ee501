#pragma once

#include <string>

namespace quillmere {

// The program's icon as a file that launchers can name: the copy the program carries is
// put into the user's icon theme folder ($XDG_DATA_HOME/icons/hicolor/256x256/apps) when
// it is not there yet. Returns its full path; empty when it could not be written.
std::string InstallLauncherIcon();

}  // namespace quillmere
