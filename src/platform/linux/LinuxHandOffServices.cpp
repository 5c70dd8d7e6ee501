#include "platform/PlatformServices.h"
#include "platform/linux/LinuxClock.h"
#include "platform/linux/LinuxDateTimeText.h"
#include "platform/linux/LinuxPaths.h"
#include "platform/linux/LocalInstanceChannel.h"

namespace quillmere {

// Apart from the other services: the executable links only this file's few, on core Qt.
std::unique_ptr<HandOffServices> CreateHandOffServices() {
    auto services = std::make_unique<HandOffServices>();
    services->paths = std::make_unique<CLinuxPaths>();
    services->clock = std::make_unique<CLinuxClock>();
    services->dateTime = std::make_unique<CLinuxDateTimeText>();
    services->channel = std::make_unique<CLocalInstanceChannel>(CLocalInstanceChannel::Role::LookOnly);
    return services;
}

}  // namespace quillmere
