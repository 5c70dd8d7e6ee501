#include "platform/linux/LinuxHotKeys.h"

#include <QDBusMessage>
#include <QStringList>
#include <utility>

#include "platform/linux/BusConnection.h"
#include "platform/linux/GioModule.h"
#include "platform/linux/GnomeCustomKeybindings.h"
#include "platform/linux/KdeGlobalShortcuts.h"
#include "platform/linux/X11HotKeys.h"

namespace quillmere {
namespace {

constexpr int kBusTimeoutMs = 3000;

bool Names(const QString& currentDesktops, const char* desktop) {
    return currentDesktops.split(QLatin1Char(':')).contains(QLatin1String(desktop), Qt::CaseInsensitive);
}

// KDE's service runs, or the bus starts it when it is first called.
bool KdeServiceReachable() {
    CBusConnection bus(CBusConnection::Bus::Session);
    if (!bus.IsConnected())
        return false;
    const QString service = QLatin1String(CKdeGlobalShortcuts::kService);
    if (bus.HasOwner(service, kBusTimeoutMs).value_or(false))
        return true;
    const std::optional<QDBusMessage> reply = bus.Call(
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListActivatableNames")),
        kBusTimeoutMs);
    return reply && reply->type() == QDBusMessage::ReplyMessage && !reply->arguments().isEmpty() &&
           reply->arguments().first().toStringList().contains(service);
}

bool GnomeSchemasInstalled() {
    const CGioModule::Entries* gio = CGioModule::Get();
    return gio && gio->keybindingsAvailable();
}

}  // namespace

HotKeysRoute ChooseHotKeysRoute(const QString& currentDesktops, bool kdeServiceReachable, bool gnomeSchemasInstalled,
                                bool waylandSession) {
    if (Names(currentDesktops, "KDE") && kdeServiceReachable)
        return HotKeysRoute::KdeGlobalShortcuts;
    if (Names(currentDesktops, "GNOME") && gnomeSchemasInstalled)
        return HotKeysRoute::GnomeCustomKeybindings;
    return waylandSession ? HotKeysRoute::None : HotKeysRoute::X11Grabs;
}

CLinuxHotKeys::CLinuxHotKeys(std::string program) : program_(std::move(program)) {}

CLinuxHotKeys::~CLinuxHotKeys() = default;

IHotKeys* CLinuxHotKeys::Chosen() const {
    if (!chosen_) {
        chosen_ = true;
        // Only the desktop named is asked what it offers.
        const QString desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
        const bool kde = Names(desktops, "KDE") && KdeServiceReachable();
        const bool gnome = !kde && Names(desktops, "GNOME") && GnomeSchemasInstalled();
        switch (ChooseHotKeysRoute(desktops, kde, gnome, !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))) {
        case HotKeysRoute::KdeGlobalShortcuts: hotKeys_ = std::make_unique<CKdeGlobalShortcuts>(); break;
        case HotKeysRoute::GnomeCustomKeybindings:
            hotKeys_ = std::make_unique<CGnomeCustomKeybindings>(program_);
            break;
        case HotKeysRoute::X11Grabs: hotKeys_ = std::make_unique<CX11HotKeys>(); break;
        case HotKeysRoute::None: break;
        }
        if (hotKeys_)
            hotKeys_->SetHandler(handler_);
    }
    return hotKeys_.get();
}

void CLinuxHotKeys::SetHandler(std::function<void(int id)> handler) {
    handler_ = std::move(handler);
    if (hotKeys_)
        hotKeys_->SetHandler(handler_);
}

bool CLinuxHotKeys::Available() const {
    IHotKeys* hotKeys = Chosen();
    return hotKeys && hotKeys->Available();
}

HotKeyResult CLinuxHotKeys::Register(int id, const HotKeyCombination& combination) {
    IHotKeys* hotKeys = Chosen();
    return hotKeys ? hotKeys->Register(id, combination) : HotKeyResult::Failed;
}

void CLinuxHotKeys::Unregister(int id) {
    if (IHotKeys* hotKeys = Chosen())
        hotKeys->Unregister(id);
}

}  // namespace quillmere
