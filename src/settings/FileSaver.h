#pragma once

#include <string>
#include <system_error>

namespace quillmere {

class IFileSystem;

// Saves a file whole, the way every file of the program is saved: the bytes go to a
// temporary file beside the file's target, reach the disk, and take the target's place in
// one step with its permissions. A link stays a link and its target gets the bytes; a
// crash at any moment leaves the old or the new content; a folder, a FIFO or a device in
// the way is left alone. The file system outlives the saver.
class CFileSaver {
public:
    explicit CFileSaver(const IFileSystem& files);

    // Nothing on success; otherwise the reason, and the old content stays as it was.
    std::error_code Save(const std::string& path, const std::string& bytes) const;

    // The file that a save of the path writes: the end of its chain of links, or the path
    // itself. The target of a dangling link is made by the save.
    static std::string TargetOf(const std::string& path, std::error_code& ec);
    // Where the bytes wait before they replace the target.
    static std::string TemporaryPathOf(const std::string& target) { return target + ".tmp"; }

private:
    const IFileSystem& files_;
};

}  // namespace quillmere
