#pragma once

#include "system/IFileSystem.h"

namespace quillmere {

// The file operations in standard C++ alone: what the Windows build uses. The kind of a
// file is checked before it is opened, and written bytes are flushed to the system but
// not forced to the disk.
class CStandardFileSystem : public IFileSystem {
public:
    std::error_code ReadFile(const std::string& path, std::string& bytes) const override;
    std::error_code WriteNewFile(const std::string& path, const std::string& bytes,
                                 std::optional<std::filesystem::perms> permissions) const override;
    std::error_code ReplaceFile(const std::string& from, const std::string& to) const override;

    // One shared instance, for users that are given no other.
    static const CStandardFileSystem& Instance();
};

}  // namespace quillmere
