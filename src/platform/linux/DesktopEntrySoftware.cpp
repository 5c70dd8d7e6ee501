#include "platform/linux/DesktopEntrySoftware.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>

#include "platform/linux/LinuxPaths.h"
#include "platform/linux/PosixFileSystem.h"

namespace quillmere {
namespace {

constexpr char kDefaultDataDirs[] = "/usr/local/share:/usr/share";
constexpr char kEntryGroup[] = "[Desktop Entry]";

std::string Trimmed(const std::string& text) {
    const std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return std::string();
    const std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end + 1 - begin);
}

// A string value with \s, \n, \t, \r and \\ undone; any other backslash stays.
std::string Unescaped(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        default: out += '\\'; out += value[i];
        }
    }
    return out;
}

// The desktop's id of an entry: its path below the applications folder, with '/' as '-'.
std::string EntryId(const std::filesystem::path& relative) {
    std::string id = relative.generic_string();
    std::replace(id.begin(), id.end(), '/', '-');
    return id;
}

// The .desktop files below the folder, by path; folders that cannot be read give none.
// Links to folders are not followed, so a loop of links cannot trap the walk.
std::vector<std::filesystem::path> EntryFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(folder, std::filesystem::directory_options::skip_permission_denied,
                                                     ec);
    for (const std::filesystem::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".desktop")
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::vector<std::string> CDesktopEntrySoftware::ApplicationFolders(const char* dataDirs) {
    std::string dirs = dataDirs ? dataDirs : "";
    if (dirs.empty())
        dirs = kDefaultDataDirs;
    std::vector<std::string> folders;
    std::size_t at = 0;
    while (at <= dirs.size()) {
        std::size_t end = dirs.find(':', at);
        if (end == std::string::npos)
            end = dirs.size();
        const std::string dir = dirs.substr(at, end - at);
        // The base folders are absolute; a relative one would depend on where the
        // program was started.
        if (!dir.empty() && dir.front() == '/')
            folders.push_back((std::filesystem::path(dir) / "applications").lexically_normal().string());
        at = end + 1;
    }
    return folders;
}

std::vector<std::string> CDesktopEntrySoftware::EntryFolders() {
    std::vector<std::string> folders;
    const QString dataHome = XdgBaseFolder("XDG_DATA_HOME", "/.local/share");
    if (!dataHome.isEmpty())
        folders.push_back((std::filesystem::path(dataHome.toStdString()) / "applications").lexically_normal().string());
    for (std::string& folder : ApplicationFolders(std::getenv("XDG_DATA_DIRS")))
        folders.push_back(std::move(folder));
    return folders;
}

bool CDesktopEntrySoftware::ListedName(const std::string& text, std::string& name) {
    bool inEntryGroup = false;
    bool named = false;
    bool shown = true;
    std::set<std::string> seen;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;

        const std::string trimmed = Trimmed(line);
        if (trimmed.empty() || trimmed.front() == '#')
            continue;
        if (trimmed.front() == '[') {
            // The group may appear only once; what follows a second header is another group.
            inEntryGroup = trimmed == kEntryGroup && !seen.count(trimmed);
            seen.insert(trimmed);
            continue;
        }
        if (!inEntryGroup)
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = Trimmed(line.substr(0, equals));
        const std::string value = Trimmed(line.substr(equals + 1));
        if (key == "Name" && !named) {
            name = Unescaped(value);
            named = true;
        } else if ((key == "Hidden" || key == "NoDisplay") && value == "true") {
            shown = false;
        }
    }
    return named && shown;
}

std::vector<std::string> CDesktopEntrySoftware::ReadNames() const {
    std::vector<std::string> names;
    try {
        const CPosixFileSystem files;
        std::set<std::string> ids;
        for (const std::string& folder : EntryFolders()) {
            for (const std::filesystem::path& file : EntryFiles(folder)) {
                // The first folder's entry of an id is the one in effect, even a hidden one.
                if (!ids.insert(EntryId(file.lexically_relative(folder))).second)
                    continue;
                std::string text;
                std::string name;
                if (!files.ReadFile(file.string(), text) && ListedName(text, name))
                    names.push_back(name);
            }
        }
    } catch (...) {
        // No memory left: the names read so far.
    }
    return names;
}

}  // namespace quillmere
