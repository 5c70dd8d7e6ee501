#pragma once

#include <QDBusMessage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "system/IHotKeys.h"

namespace quillmere {

class CBusConnection;
class CDBusSignalRelay;

// Hot keys on KDE Plasma, X11 and Wayland alike: KDE's global accelerator service
// (org.kde.kglobalaccel, /kglobalaccel, org.kde.KGlobalAccel) holds each one as an action
// of the program's component "quillmere", and its component object tells of a press with
// globalShortcutPressed. Combinations travel as Qt key codes. The stored combination is
// given as the action's default and as its keys; KDE keeps a key the user bound to the
// action in its own settings since, and refuses one another action holds.
class CKdeGlobalShortcuts : public IHotKeys {
public:
    static constexpr const char* kService = "org.kde.kglobalaccel";
    static constexpr const char* kComponent = "quillmere";

    CKdeGlobalShortcuts();
    ~CKdeGlobalShortcuts() override;
    CKdeGlobalShortcuts(const CKdeGlobalShortcuts&) = delete;
    CKdeGlobalShortcuts& operator=(const CKdeGlobalShortcuts&) = delete;

    // The Qt key code of a combination (key and modifiers); 0 for a key Qt has no code for.
    static int QtKeyCode(const HotKeyCombination& combination);

    void SetHandler(std::function<void(int id)> handler) override;
    bool Available() const override { return true; }
    // Taken when the service gives the action no key (another action holds it); Failed when
    // the service does not answer or refuses the call.
    HotKeyResult Register(int id, const HotKeyCombination& combination) override;
    void Unregister(int id) override;

private:
    std::optional<QDBusMessage> Call(const char* method, const QVariantList& args);
    void Listen();
    void OnPressed(const QDBusMessage& message);

    std::unique_ptr<CBusConnection> bus_;
    std::unique_ptr<CDBusSignalRelay> relay_;
    std::function<void(int id)> handler_;
};

}  // namespace quillmere
