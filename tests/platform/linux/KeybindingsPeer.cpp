// Registers and unregisters hot keys as GNOME custom keybindings in a process of its own
// (GIO settles its settings backend and the user's configuration folder once per process),
// and prints what became of each, one line each:
//   quillmere_keybindings_peer PROGRAM available | register ID KEY MODIFIERS | unregister ID ...

#include <cstdlib>
#include <iostream>
#include <string>

#include <QCoreApplication>

#include "platform/linux/GnomeCustomKeybindings.h"

using namespace quillmere;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    CGnomeCustomKeybindings hotKeys(argv[1]);
    for (int at = 2; at < argc; ++at) {
        const std::string command = argv[at];
        if (command == "available") {
            std::cout << "available " << (hotKeys.Available() ? "yes" : "no") << '\n';
        } else if (command == "register" && at + 3 < argc) {
            const int id = std::atoi(argv[at + 1]);
            const HotKeyCombination combination{static_cast<unsigned>(std::atoi(argv[at + 2])),
                                                static_cast<unsigned>(std::atoi(argv[at + 3]))};
            at += 3;
            const HotKeyResult result = hotKeys.Register(id, combination);
            std::cout << "register " << id << ' '
                      << (result == HotKeyResult::Registered ? "registered"
                          : result == HotKeyResult::Taken    ? "taken"
                                                             : "failed")
                      << '\n';
        } else if (command == "unregister" && at + 1 < argc) {
            hotKeys.Unregister(std::atoi(argv[++at]));
        } else {
            return 2;
        }
    }
    return 0;
}
