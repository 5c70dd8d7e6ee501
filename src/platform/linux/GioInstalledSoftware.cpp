#include "platform/linux/GioInstalledSoftware.h"

#include "platform/linux/DesktopEntrySoftware.h"
#include "platform/linux/GioModule.h"

namespace quillmere {

std::vector<std::string> CGioInstalledSoftware::ReadNames() const {
    const CGioModule::Entries* gio = CGioModule::Get(modulePath_);
    if (!gio)
        return CDesktopEntrySoftware().ReadNames();
    std::vector<std::string> names;
    gio->listApplications(
        [](void* context, const char* name) { static_cast<std::vector<std::string>*>(context)->push_back(name); },
        &names);
    return names;
}

}  // namespace quillmere
