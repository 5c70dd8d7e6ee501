#pragma once

#include "system/IDesktopServices.h"

namespace quillmere {

// Files and addresses go to the desktop's own programs (xdg-open); the web browser is the
// desktop's default one.
class CQtDesktopServices : public IDesktopServices {
public:
    void OpenFile(const std::string& path) override;
    void OpenUrl(const std::string& url) override;
    void LaunchWebBrowser() override;
};

}  // namespace quillmere
