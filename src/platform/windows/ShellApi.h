#pragma once

#include "platform/windows/DynDll.h"

namespace quillmere {

// The shell's special-folder lookup, bound from shell32.dll when the object is made.
class CShellApi : public CDynDll {
public:
    CShellApi();

    // SHGetSpecialFolderPathA into a buffer of at least MAX_PATH bytes. False, and no call,
    // when shell32.dll or its entry point is missing; false when the lookup fails.
    bool GetSpecialFolderPath(char* path, int folder, bool create) const;

private:
    using GetSpecialFolderPathFn = BOOL(WINAPI*)(HWND, LPSTR, int, BOOL);
    GetSpecialFolderPathFn getSpecialFolderPath_ = nullptr;
};

}  // namespace quillmere
