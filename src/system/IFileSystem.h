#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace quillmere {

// The few file operations whose safe form differs per platform: reading only regular
// files without ever blocking, and writing a new file through to the disk. Paths are in
// the system's code page. No operation throws.
class IFileSystem {
public:
    virtual ~IFileSystem() = default;

    // The whole content of a regular file. A missing file gives
    // std::errc::no_such_file_or_directory; anything but a regular file (a folder, a FIFO,
    // a device) is left unopened and gives FileError::NotRegular.
    virtual std::error_code ReadFile(const std::string& path, std::string& bytes) const = 0;

    // Creates the file, which must not exist yet, with the bytes and the given permissions
    // (the platform's default ones when none), and returns once they are on the disk as
    // far as the platform can tell. A file it fails to complete is removed again.
    virtual std::error_code WriteNewFile(const std::string& path, const std::string& bytes,
                                         std::optional<std::filesystem::perms> permissions) const = 0;

    // Puts one file in the place of another in one step, replacing it.
    virtual std::error_code ReplaceFile(const std::string& from, const std::string& to) const = 0;
};

}  // namespace quillmere
