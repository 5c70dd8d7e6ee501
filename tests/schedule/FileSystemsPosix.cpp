#include "FileSystems.h"
#include "platform/linux/PosixFileSystem.h"
#include "settings/StandardFileSystem.h"

namespace quillmere::test {

std::vector<NamedFileSystem> FileSystemsUnderTest() {
    static const CPosixFileSystem posix;
    return {{"Standard", &CStandardFileSystem::Instance()}, {"Posix", &posix}};
}

}  // namespace quillmere::test
