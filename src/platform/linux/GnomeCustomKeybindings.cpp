#include "platform/linux/GnomeCustomKeybindings.h"

#include <utility>

#include "hotkeys/HotKeyCommand.h"
#include "hotkeys/HotKeyRoutes.h"
#include "platform/linux/GioModule.h"
#include "platform/linux/GnomeAccelerator.h"
#include "settings/AppTitle.h"

namespace quillmere {
namespace {

// What GNOME's keyboard settings list the binding as: "Quillmere: Shut Down Computer".
std::string BindingName(int id) {
    const HotKeyEntry* entry = FindHotKey(id);
    return std::string(kAppTitle) + (entry ? ": " + PlainLabel(*entry) : std::string());
}

}  // namespace

CGnomeCustomKeybindings::CGnomeCustomKeybindings(std::string program, const QString& modulePath)
    : program_(std::move(program)), modulePath_(modulePath) {}

std::string CGnomeCustomKeybindings::OwnPathPrefix() {
    return "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/quillmere-";
}

std::string CGnomeCustomKeybindings::PathOf(int id) { return OwnPathPrefix() + std::to_string(id) + "/"; }

void CGnomeCustomKeybindings::SetHandler(std::function<void(int id)>) {}

bool CGnomeCustomKeybindings::Available() const {
    const CGioModule::Entries* gio = CGioModule::Get(modulePath_);
    return gio && gio->keybindingsAvailable();
}

HotKeyResult CGnomeCustomKeybindings::Register(int id, const HotKeyCombination& combination) {
    const CGioModule::Entries* gio = CGioModule::Get(modulePath_);
    const std::string binding = GnomeAccelerator(combination);
    const ActionCode code = HotKeyActionCode(id);
    if (!gio || binding.empty() || code == action::None)
        return HotKeyResult::Failed;
    for (const auto& [heldId, held] : registered_) {
        if (heldId != id && held == combination)
            return HotKeyResult::Taken;
    }
    const std::string command = HotKeyCommand(program_, code);
    switch (gio->setKeybinding(PathOf(id).c_str(), BindingName(id).c_str(), command.c_str(), binding.c_str(),
                               OwnPathPrefix().c_str())) {
    case 0: registered_[id] = combination; return HotKeyResult::Registered;
    case 1: return HotKeyResult::Taken;
    default: return HotKeyResult::Failed;
    }
}

void CGnomeCustomKeybindings::Unregister(int id) {
    registered_.erase(id);
    if (const CGioModule::Entries* gio = CGioModule::Get(modulePath_))
        gio->removeKeybinding(PathOf(id).c_str());
}

}  // namespace quillmere
