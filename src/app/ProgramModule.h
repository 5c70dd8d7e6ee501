#pragma once

namespace quillmere {

// The window system, the tray, sound, D-Bus and the rest of the program live in a module
// beside the executable (QUILLMERE_PROGRAM_MODULE, relative to the executable's folder):
// a second start that hands its request on never loads them, and their libraries bind all
// their symbols as they load. Loads the module and runs the program; its exit status, or 1
// with a message on standard error when the module cannot be loaded.
int RunProgramModule(int& argc, char** argv);

}  // namespace quillmere
