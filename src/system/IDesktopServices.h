#pragma once

#include <string>

namespace quillmere {

// Handing files and addresses to the user's own programs.
class IDesktopServices {
public:
    virtual ~IDesktopServices() = default;
    // Opens a file with the user's program for it; the outcome is not reported.
    virtual void OpenFile(const std::string& path) = 0;
    // Opens an address (web page, mailto:) with the user's program for it.
    virtual void OpenUrl(const std::string& url) = 0;
    // Starts the user's web browser; the outcome is not reported.
    virtual void LaunchWebBrowser() = 0;
};

}  // namespace quillmere
