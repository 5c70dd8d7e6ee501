#pragma once

#include "platform/linux/SessionService.h"
#include "system/RequestOutcome.h"

namespace quillmere {

// GNOME's monitors through Mutter's display configuration: its PowerSaveMode property, 0
// on and 3 off. Mutter answers a mode it will not set with an error, which is reported.
class CMutterPowerSave {
public:
    bool Present() const { return service_.Present(); }
    RequestOutcome Set(bool on) const;

private:
    CSessionService service_{"org.gnome.Mutter.DisplayConfig"};
};

}  // namespace quillmere
