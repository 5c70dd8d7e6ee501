#pragma once

// What a window manager or the user's close box would ask of another client's window,
// sent over a connection of its own to the display in DISPLAY. Tests use it where no
// window manager runs.

#include <cstdint>
#include <vector>

namespace quillmere::test {

// The close box: a WM_DELETE_WINDOW client message to the window's owner, as a window
// manager sends it. False when the display cannot be reached.
bool SendCloseRequest(std::uint32_t window);

// Minimizes the window the way a window manager does: WM_STATE becomes Iconic and the
// window is unmapped. False when the display cannot be reached.
bool Iconify(std::uint32_t window);

// What the screen shows in the rectangle (root coordinates), row by row, each pixel as
// 0xRRGGBB: a screenshot, as a user would see another program's drawing. Empty when the
// display cannot be reached or the rectangle cannot be read.
std::vector<std::uint32_t> ScreenPixels(int x, int y, int width, int height);

}  // namespace quillmere::test
