#pragma once

#include <QString>

namespace quillmere {

// The platform's modules: libraries that the program loads on first use, so that what
// only some commands need (Qt Multimedia, GIO) is never mapped into a program that waits
// in the tray. They sit in lib/quillmere below the program's prefix, installed and in the
// build tree alike, found from the program's own folder.
class CPlatformModule {
public:
    // fileName in the modules' folder: "quillmere_sound.so".
    static QString PathOf(const char* fileName);
    // The entry point symbol of the module at path, or null when the module cannot be
    // loaded or lacks it. The module stays loaded for the rest of the run.
    static void* Resolve(const QString& path, const char* symbol);
};

}  // namespace quillmere
