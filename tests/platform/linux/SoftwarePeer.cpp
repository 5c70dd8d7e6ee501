// Prints the installed applications as the program reads them, one a line, from this
// process's environment. A process of its own for every read: GIO settles the data folders
// and the current desktop once per process. The first argument, when given, names the GIO
// module to load instead of the program's own.

#include <iostream>
#include <string>

#include <QString>

#include "platform/linux/GioInstalledSoftware.h"

int main(int argc, char** argv) {
    const quillmere::CGioInstalledSoftware software(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    for (const std::string& name : software.ReadNames())
        std::cout << name << '\n';
    return 0;
}
