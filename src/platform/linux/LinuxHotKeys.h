#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "system/IHotKeys.h"

namespace quillmere {

// Where the hot keys go on this desktop.
enum class HotKeysRoute {
    // KDE Plasma with its global accelerator service on the session bus (or startable there).
    KdeGlobalShortcuts,
    // GNOME with its keybinding settings installed.
    GnomeCustomKeybindings,
    // Grabs on the X server; where Qt runs on none (offscreen) there are none.
    X11Grabs,
    // A Wayland session without a shortcut service: its compositor lets no program set
    // hot keys. (An X server it runs for X programs sees no key pressed in the others'
    // windows, so its grabs would seem to work and mostly never fire.)
    None,
};

// The route for the desktop list (XDG_CURRENT_DESKTOP, names split by ':') and what the
// session offers.
HotKeysRoute ChooseHotKeysRoute(const QString& currentDesktops, bool kdeServiceReachable, bool gnomeSchemasInstalled,
                                bool waylandSession);

// The hot keys of the desktop's own service where it has one, else the X server's grabs
// outside a Wayland session. The route is chosen at the first use, when the session is
// asked what it offers.
class CLinuxHotKeys : public IHotKeys {
public:
    // program: the program that a desktop binding keys to commands runs.
    explicit CLinuxHotKeys(std::string program);
    ~CLinuxHotKeys() override;
    CLinuxHotKeys(const CLinuxHotKeys&) = delete;
    CLinuxHotKeys& operator=(const CLinuxHotKeys&) = delete;

    void SetHandler(std::function<void(int id)> handler) override;
    bool Available() const override;
    HotKeyResult Register(int id, const HotKeyCombination& combination) override;
    void Unregister(int id) override;

private:
    // Null where there are none.
    IHotKeys* Chosen() const;

    std::string program_;
    std::function<void(int id)> handler_;
    mutable bool chosen_ = false;
    mutable std::unique_ptr<IHotKeys> hotKeys_;
};

}  // namespace quillmere
