#pragma once

#include <QString>
#include <functional>
#include <map>
#include <string>

#include "system/IHotKeys.h"

namespace quillmere {

// Hot keys on GNOME, which lets no program hold a key but lets the user bind one to a
// command: each registered hot key is a custom keybinding of GNOME's settings daemon at a
// path of the program's own (.../custom-keybindings/quillmere-<id>/) that runs the program
// with the hot key's action code. That start hands the code to the running copy (or
// starts one), which runs it behind its countdown as a hot key; so no press ever reaches
// the handler. Unregistering takes the binding away again. The settings are written
// through the GIO module.
class CGnomeCustomKeybindings : public IHotKeys {
public:
    // program: the command's program, the running program's absolute path; modulePath as
    // CGioModule::Get takes it.
    explicit CGnomeCustomKeybindings(std::string program, const QString& modulePath = QString());

    // The path below which the program's own bindings live; the user's others are elsewhere.
    static std::string OwnPathPrefix();
    static std::string PathOf(int id);

    void SetHandler(std::function<void(int id)> handler) override;
    // The GIO module and GNOME's keybinding schemas are there.
    bool Available() const override;
    // Taken when another binding (the user's, GNOME's own) holds the accelerator, or this
    // program does under another id; Failed for a key GNOME cannot name, or settings that
    // cannot be written.
    HotKeyResult Register(int id, const HotKeyCombination& combination) override;
    void Unregister(int id) override;

private:
    std::string program_;
    QString modulePath_;
    std::map<int, HotKeyCombination> registered_;
};

}  // namespace quillmere
