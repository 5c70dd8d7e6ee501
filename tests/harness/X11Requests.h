#pragma once

// What a window manager or the user's close box would ask of another client's window,
// sent over a connection of its own to the display in DISPLAY. Tests use it where no
// window manager runs.

#include <cstdint>

namespace quillmere::test {

// The close box: a WM_DELETE_WINDOW client message to the window's owner, as a window
// manager sends it. False when the display cannot be reached.
bool SendCloseRequest(std::uint32_t window);

// Minimizes the window the way a window manager does: WM_STATE becomes Iconic and the
// window is unmapped. False when the display cannot be reached.
bool Iconify(std::uint32_t window);

}  // namespace quillmere::test
