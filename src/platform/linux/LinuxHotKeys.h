#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "hotkeys/IHotKeys.h"

namespace quillmere {

// Where the hot keys go on this desktop.
enum class HotKeysRoute {
    // KDE Plasma with its global accelerator service on the session bus (or startable there).
    KdeGlobalShortcuts,
    // GNOME with its keybinding settings installed.
    GnomeCustomKeybindings,
    // Grabs on the X server; where Qt runs on none (Wayland elsewhere, offscreen) this
    // desktop lets no program set hot keys.
    X11Grabs,
};

// The route for the desktop list (XDG_CURRENT_DESKTOP, names split by ':') and what the
// session offers.
HotKeysRoute ChooseHotKeysRoute(const QString& currentDesktops, bool kdeServiceReachable, bool gnomeSchemasInstalled);

// The hot keys of the desktop's own service where it has one, else the X server's grabs.
// The route is chosen at the first use, when the session is asked what it offers.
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
    IHotKeys& Chosen() const;

    std::string program_;
    std::function<void(int id)> handler_;
    mutable std::unique_ptr<IHotKeys> chosen_;
};

}  // namespace quillmere
