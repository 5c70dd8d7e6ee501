#include "engine/BrowserClasses.h"

#include <cctype>

namespace quillmere {
namespace {

// Internet Explorer's frame; Firefox's on Windows, on X11 (the class part of WM_CLASS) and
// on Wayland (the app id: Debian's, its ESR's, the Flatpak's).
constexpr const char* kInternetExplorer[] = {"IEFrame"};
constexpr const char* kFirefox[] = {"MozillaUIWindowClass", "firefox", "firefox-esr", "org.mozilla.firefox"};

bool SameText(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return i == a.size() && !b[i];
}

template <std::size_t N>
bool IsOneOf(const IWindowSystem::Window& window, const char* const (&classes)[N]) {
    for (const std::string& name : window.classNames) {
        for (const char* known : classes) {
            if (SameText(name, known))
                return true;
        }
    }
    return false;
}

}  // namespace

bool IsBrowserFrameToClose(const IWindowSystem::Window& window, bool firefoxToo) {
    if (window.owned)
        return false;
    return IsOneOf(window, kInternetExplorer) || (firefoxToo && IsOneOf(window, kFirefox));
}

bool IsScreenSaverProcessName(const std::string& executableName) {
    const std::size_t length = executableName.size();
    return SameText(length > 4 ? executableName.substr(length - 4) : executableName, ".scr");
}

}  // namespace quillmere
