#include "FileSystems.h"
#include "settings/StandardFileSystem.h"

namespace quillmere::test {

std::vector<NamedFileSystem> FileSystemsUnderTest() { return {{"Standard", &CStandardFileSystem::Instance()}}; }

}  // namespace quillmere::test
