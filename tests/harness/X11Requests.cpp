#include "harness/X11Requests.h"

#include <xcb/xcb.h>

#include "harness/X11Atom.h"
#include <cstdlib>
#include <cstring>

namespace quillmere::test {
namespace {

constexpr std::uint32_t kIconicState = 3;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) { return quillmere::test::X11Atom(c, name); }

// Opens the display, runs the requests, and waits until the server has handled them.
template <typename Requests>
bool WithDisplay(Requests requests) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    requests(c);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
    return true;
}

}  // namespace

bool SendCloseRequest(std::uint32_t window) {
    return WithDisplay([window](xcb_connection_t* c) {
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = Atom(c, "WM_PROTOCOLS");
        event.data.data32[0] = Atom(c, "WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        // No event mask: the event goes to the client that created the window.
        xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    });
}

bool Iconify(std::uint32_t window) {
    return WithDisplay([window](xcb_connection_t* c) {
        const xcb_atom_t wmState = Atom(c, "WM_STATE");
        const std::uint32_t state[2] = {kIconicState, XCB_WINDOW_NONE};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, wmState, wmState, 32, 2, state);
        xcb_unmap_window(c, window);
    });
}

std::vector<std::uint32_t> ScreenPixels(int x, int y, int width, int height) {
    std::vector<std::uint32_t> pixels;
    if (width <= 0 || height <= 0)
        return pixels;
    WithDisplay([&](xcb_connection_t* c) {
        const xcb_setup_t* setup = xcb_get_setup(c);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
        xcb_get_image_reply_t* image =
            xcb_get_image_reply(c,
                                xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, static_cast<std::int16_t>(x),
                                              static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width),
                                              static_cast<std::uint16_t>(height), ~0u),
                                nullptr);
        if (!image)
            return;
        // Xvfb's true colour screens keep a pixel in 32 bits, red in the third byte.
        const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        const std::uint8_t* data = xcb_get_image_data(image);
        if (image->depth >= 24 && setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST &&
            static_cast<std::size_t>(xcb_get_image_data_length(image)) == count * 4) {
            pixels.reserve(count);
            for (std::size_t i = 0; i < count; ++i)
                pixels.push_back(data[4 * i] | data[4 * i + 1] << 8 |
                                 static_cast<std::uint32_t>(data[4 * i + 2]) << 16);
        }
        std::free(image);
    });
    return pixels;
}

}  // namespace quillmere::test
