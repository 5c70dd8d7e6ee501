#include "schedule/SoundFileFolder.h"

namespace quillmere {

std::string SoundFileFolder(const std::string& field, const std::string& home,
                            const std::function<bool(const std::string& folder)>& isFolder) {
    const std::size_t end = field.find_last_of("/\\");
    if (end == std::string::npos)
        return home;
    std::string folder = field.substr(0, end);
    if (folder.empty() || folder.back() == ':')
        folder = field.substr(0, end + 1);
    return isFolder(folder) ? folder : home;
}

}  // namespace quillmere
