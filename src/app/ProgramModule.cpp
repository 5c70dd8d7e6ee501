#include "app/ProgramModule.h"

#include <cstdio>
#include <dlfcn.h>
#include <limits.h>
#include <string>
#include <unistd.h>

#include "settings/AppTitle.h"

namespace quillmere {
namespace {

// The folder of the running executable, links resolved, with its trailing slash.
std::string ExecutableFolder() {
    char path[PATH_MAX];
    const ssize_t size = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (size <= 0)
        return {};
    const std::string file(path, static_cast<std::size_t>(size));
    return file.substr(0, file.rfind('/') + 1);
}

}  // namespace

int RunProgramModule(int& argc, char** argv) {
    const std::string folder = ExecutableFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "%s: cannot find the program's own folder\n", kAppTitle);
        return 1;
    }
    const std::string module = folder + QUILLMERE_PROGRAM_MODULE;
    // Never unloaded: its objects live until the process ends.
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    using Entry = int (*)(int*, char**);
    const auto run = handle ? reinterpret_cast<Entry>(::dlsym(handle, "quillmere_run_program")) : nullptr;
    if (!run) {
        const char* error = ::dlerror();
        std::fprintf(stderr, "%s: cannot load %s: %s\n", kAppTitle, module.c_str(), error ? error : "no entry");
        return 1;
    }
    return run(&argc, argv);
}

}  // namespace quillmere
