#pragma once

#include <string>
#include <system_error>

#include "settings/StandardFileSystem.h"

namespace quillmere::test {

// The standard file operations with failures on demand: a file that cannot be read even
// by root, a full disk, a replace that the system refuses.
class FakeFileSystem : public IFileSystem {
public:
    std::error_code ReadFile(const std::string& path, std::string& bytes) const override {
        ++reads;
        return readError ? readError : CStandardFileSystem::Instance().ReadFile(path, bytes);
    }
    std::error_code WriteNewFile(const std::string& path, const std::string& bytes,
                                 std::optional<std::filesystem::perms> permissions) const override {
        ++writes;
        return writeError ? writeError : CStandardFileSystem::Instance().WriteNewFile(path, bytes, permissions);
    }
    std::error_code ReplaceFile(const std::string& from, const std::string& to) const override {
        return replaceError ? replaceError : CStandardFileSystem::Instance().ReplaceFile(from, to);
    }

    std::error_code readError;
    std::error_code writeError;
    std::error_code replaceError;
    mutable int reads = 0;
    mutable int writes = 0;
};

}  // namespace quillmere::test
