#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "system/IWindowSystem.h"

namespace quillmere {

// Other programs' windows as a wlroots compositor lists them to task bars and docks
// (foreign toplevel management: sway and the others that offer
// zwlr_foreign_toplevel_manager_v1), Xwayland's among them. A window's class is its app id;
// a dialog with a parent window counts as owned. Closing asks the compositor to ask the
// window, as its close box would (xdg_toplevel.close); nothing is killed.
class CWlrToplevels {
public:
    CWlrToplevels();
    ~CWlrToplevels();
    CWlrToplevels(const CWlrToplevels&) = delete;
    CWlrToplevels& operator=(const CWlrToplevels&) = delete;

    bool Offered();
    // Nothing when the compositor does not offer it; else its windows now. The connection
    // that listed them stays for Close until the next List, and is let go once the program
    // is back in its event loop, so that it gathers no news of windows meanwhile.
    std::optional<std::vector<IWindowSystem::Window>> List();
    // Asks the window of the last List to close; nothing for a window that is gone, or of an
    // earlier List.
    void Close(IWindowSystem::WindowId window);

private:
    struct Session;
    std::shared_ptr<Session> session_;
    std::uint32_t serial_ = 0;
};

}  // namespace quillmere
