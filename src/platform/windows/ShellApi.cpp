#include "platform/windows/ShellApi.h"

namespace quillmere {

CShellApi::CShellApi()
    : CDynDll("shell32.dll"), getSpecialFolderPath_(Function<GetSpecialFolderPathFn>("SHGetSpecialFolderPathA")) {}

bool CShellApi::GetSpecialFolderPath(char* path, int folder, bool create) const {
    if (!getSpecialFolderPath_)
        return false;
    return getSpecialFolderPath_(nullptr, path, folder, create ? TRUE : FALSE) != FALSE;
}

}  // namespace quillmere
