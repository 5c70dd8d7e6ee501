#pragma once

#include <string>

#include "frame/win32/Dialog.h"

namespace quillmere {
class CAppSettings;
}

namespace quillmere::win32 {

// The countdown shown before an action runs: "Do It Now", "Cancel", a progress bar and
// the seconds to count next time. DoModal gives IDOK when the action is to run.
class CDlgConfirmation : public CDialog {
public:
    CDlgConfirmation(CAppSettings& settings, std::string actionName);

private:
    CAppSettings& settings_;
    std::string actionName_;
};

}  // namespace quillmere::win32
