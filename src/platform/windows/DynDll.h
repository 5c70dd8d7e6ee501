#pragma once

#include <windows.h>

namespace quillmere {

// A library loaded by name for the lifetime of the object, so an entry point that an
// older system lacks is found at run time instead of failing the program's start.
class CDynDll {
public:
    explicit CDynDll(const char* name);
    virtual ~CDynDll();
    CDynDll(const CDynDll&) = delete;
    CDynDll& operator=(const CDynDll&) = delete;

    bool IsLoaded() const { return module_ != nullptr; }

protected:
    // The entry point as the function type F; nullptr when the library or the entry is missing.
    template <typename F>
    F Function(const char* name) const {
        // void (*)() is the generic function type: casts through it raise no warning.
        return reinterpret_cast<F>(Address(name));
    }

private:
    using Proc = void (*)();
    Proc Address(const char* name) const;

    HMODULE module_ = nullptr;
};

}  // namespace quillmere
