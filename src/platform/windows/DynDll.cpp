#include "platform/windows/DynDll.h"

namespace quillmere {

CDynDll::CDynDll(const char* name) : module_(LoadLibraryA(name)) {}

CDynDll::~CDynDll() {
    if (module_)
        FreeLibrary(module_);
}

CDynDll::Proc CDynDll::Address(const char* name) const {
    if (!module_)
        return nullptr;
    return reinterpret_cast<Proc>(GetProcAddress(module_, name));
}

}  // namespace quillmere
