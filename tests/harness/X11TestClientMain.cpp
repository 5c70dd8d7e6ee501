// A small X client standing in for the programs whose windows the closing actions ask to
// close. Each argument makes one window: LABEL:INSTANCE:CLASS[:FLAGS], FLAGS any of
//   t  a pop-up: WM_TRANSIENT_FOR names the first window
//   n  takes no WM_DELETE_WINDOW (WM_PROTOCOLS stays empty)
//   f  sits inside a frame of our own and carries WM_STATE, as a window manager leaves it
// It prints "window LABEL ID" for each, then "ready", then "close LABEL" for every
// WM_DELETE_WINDOW it receives, and runs until it is ended. The windows stay open.

#include <xcb/xcb.h>

#include "harness/WindowArgument.h"
#include "harness/X11Atom.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) { return quillmere::test::X11Atom(c, name); }

xcb_window_t MakeWindow(xcb_connection_t* c, xcb_screen_t* screen, xcb_window_t parent) {
    const xcb_window_t window = xcb_generate_id(c);
    const std::uint32_t values[] = {screen->white_pixel};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, parent, 10, 10, 120, 80, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL, values);
    return window;
}

}  // namespace

int main(int argc, char** argv) {
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    xcb_screen_t* screen = it.data;
    const xcb_atom_t protocols = Atom(c, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = Atom(c, "WM_DELETE_WINDOW");
    const xcb_atom_t wmState = Atom(c, "WM_STATE");

    std::map<xcb_window_t, std::string> labels;
    xcb_window_t first = XCB_WINDOW_NONE;
    for (int i = 1; i < argc; ++i) {
        const std::vector<std::string> parts = quillmere::test::WindowArgumentFields(argv[i]);
        if (parts.size() < 3) {
            std::fprintf(stderr, "bad window: %s\n", argv[i]);
            return 2;
        }
        const std::string flags = parts.size() > 3 ? parts[3] : std::string();
        xcb_window_t parent = screen->root;
        if (flags.find('f') != std::string::npos) {
            parent = MakeWindow(c, screen, screen->root);
            xcb_map_window(c, parent);
        }
        const xcb_window_t window = MakeWindow(c, screen, parent);
        const std::string wmClass = parts[1] + '\0' + parts[2] + '\0';
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(wmClass.size()), wmClass.data());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(parts[0].size()), parts[0].data());
        if (flags.find('n') == std::string::npos)
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, protocols, XCB_ATOM_ATOM, 32, 1, &deleteWindow);
        if (flags.find('t') != std::string::npos && first != XCB_WINDOW_NONE)
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                                &first);
        if (flags.find('f') != std::string::npos) {
            const std::uint32_t normal[2] = {1, XCB_WINDOW_NONE};
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, wmState, wmState, 32, 2, normal);
        }
        xcb_map_window(c, window);
        if (first == XCB_WINDOW_NONE)
            first = window;
        labels[window] = parts[0];
    }
    // Everything made before the test looks.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    for (const auto& [window, label] : labels)
        std::printf("window %s %u\n", label.c_str(), window);
    std::printf("ready\n");
    std::fflush(stdout);

    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            if (message->type == protocols && message->data.data32[0] == deleteWindow) {
                const auto label = labels.find(message->window);
                std::printf("close %s\n", label == labels.end() ? "?" : label->second.c_str());
                std::fflush(stdout);
            }
        }
        std::free(event);
    }
    xcb_disconnect(c);
    return 0;
}
