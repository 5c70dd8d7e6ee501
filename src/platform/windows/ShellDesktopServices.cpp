#include "platform/windows/ShellDesktopServices.h"

#include <windows.h>

#include <shellapi.h>

namespace quillmere {
namespace {

void Open(const std::string& target) {
    if (target.empty())
        return;
    // Passed as the file alone, never as parameters: the text is not parsed as a command.
    ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

void CShellDesktopServices::OpenFile(const std::string& path) { Open(path); }

void CShellDesktopServices::OpenUrl(const std::string& url) { Open(url); }

void CShellDesktopServices::LaunchWebBrowser() {
    ShellExecuteA(nullptr, "Open", "IExplore.exe", nullptr, nullptr, SW_SHOW);
}

}  // namespace quillmere
