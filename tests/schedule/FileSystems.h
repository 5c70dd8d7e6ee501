#pragma once

#include <string>
#include <vector>

#include "system/IFileSystem.h"

namespace quillmere::test {

// The file operations that the file cases run with: the standard ones on every platform,
// and the platform's own where it has them.
struct NamedFileSystem {
    std::string name;
    const IFileSystem* files;
};

std::vector<NamedFileSystem> FileSystemsUnderTest();

}  // namespace quillmere::test
