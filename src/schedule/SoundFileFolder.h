#pragma once

#include <functional>
#include <string>

namespace quillmere {

// The folder the sound file's browse dialog opens in: the folder of the file in the field
// while that folder is there, else the user's home (a file dialog given no folder opens in
// the working folder, which means nothing to the user). Either separator ('/' or '\\')
// ends a folder; a root folder keeps its separator ("/", "C:\\").
std::string SoundFileFolder(const std::string& field, const std::string& home,
                            const std::function<bool(const std::string& folder)>& isFolder);

}  // namespace quillmere
