#pragma once

#include "system/IDesktopServices.h"

namespace quillmere {

// Files and addresses handed to the user's programs by the shell's "open" verb.
class CShellDesktopServices : public IDesktopServices {
public:
    void OpenFile(const std::string& path) override;
    void OpenUrl(const std::string& url) override;
    void LaunchWebBrowser() override;
};

}  // namespace quillmere
