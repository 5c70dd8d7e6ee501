#include "platform/linux/GioProxySettings.h"

#include "platform/linux/GioModule.h"

namespace quillmere {

CGioProxySettings::CGioProxySettings(const QString& modulePath) : modulePath_(modulePath) {}

CGioProxySettings::~CGioProxySettings() = default;

IProxySettings* CGioProxySettings::Settings() {
    if (!loadTried_) {
        loadTried_ = true;
        if (const CGioModule::Entries* gio = CGioModule::Get(modulePath_))
            settings_.reset(gio->newProxy());
    }
    return settings_.get();
}

std::optional<std::uint32_t> CGioProxySettings::ReadFlags() {
    IProxySettings* settings = Settings();
    return settings ? settings->ReadFlags() : std::nullopt;
}

bool CGioProxySettings::WriteFlags(std::uint32_t flags) {
    IProxySettings* settings = Settings();
    return settings && settings->WriteFlags(flags);
}

void CGioProxySettings::NotifyChanged() {
    if (IProxySettings* settings = Settings())
        settings->NotifyChanged();
}

bool CGioProxySettings::Refresh() {
    IProxySettings* settings = Settings();
    return settings && settings->Refresh();
}

}  // namespace quillmere
