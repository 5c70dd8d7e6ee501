#pragma once

#include "system/IFileSystem.h"

namespace quillmere {

// The file operations on POSIX systems: a file is opened without blocking and checked to
// be regular before a byte is read, and a new file is synced to the disk, as is the folder
// after a file has been put in place.
class CPosixFileSystem : public IFileSystem {
public:
    std::error_code ReadFile(const std::string& path, std::string& bytes) const override;
    std::error_code WriteNewFile(const std::string& path, const std::string& bytes,
                                 std::optional<std::filesystem::perms> permissions) const override;
    std::error_code ReplaceFile(const std::string& from, const std::string& to) const override;
};

}  // namespace quillmere
