// A small Wayland client standing in for the programs whose windows the closing actions
// ask to close. Each argument makes one xdg toplevel: LABEL:APPID[:FLAGS], FLAGS any of
//   t  a dialog of the first window (xdg_toplevel.set_parent)
// It prints "window LABEL" for each, then "ready" once the compositor has shown them all,
// then "close LABEL" for every close request (xdg_toplevel.close) it receives, and runs
// until it is ended. The windows stay open.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <wayland-client.h>

#include "harness/WindowArgument.h"
#include "xdg-shell-client.h"

namespace {

// Each window draws at this fixed size, whatever size the compositor suggests.
constexpr int kWidth = 120;
constexpr int kHeight = 80;

// What the registry offered. A member still null after the first roundtrip means that the
// compositor lacks that interface, and main gives up.
struct Globals {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wmBase = nullptr;
};

// One toplevel with the objects that make it up. Its address is the user data of its listeners, so
// it must not move while the connection is dispatched.
struct Window {
    std::string label;
    wl_surface* surface = nullptr;
    xdg_surface* shellSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    wl_buffer* buffer = nullptr;
    bool shown = false;
};

// Runs once for each global the compositor announces and binds the three that the client needs.
// xdg_wm_base is bound at version 2 at most: a compositor offering 5 is bound at 2, one offering 1
// at 1, since asking for more than is offered is a protocol error.
void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        globals->compositor =
            static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0)
        globals->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
        globals->wmBase = static_cast<xdg_wm_base*>(
            wl_registry_bind(registry, name, &xdg_wm_base_interface, version < 2 ? version : 2));
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

// A compositor may treat a client that leaves pings unanswered as hung, so this must keep being
// dispatched while the windows are open.
void OnPing(void*, xdg_wm_base* wmBase, uint32_t serial) { xdg_wm_base_pong(wmBase, serial); }

const xdg_wm_base_listener kWmBaseListener = {OnPing};

// A white buffer the size of the window, in shared memory.
wl_buffer* WhiteBuffer(wl_shm* shm) {
    // XRGB8888 takes four bytes a pixel: 120 * 4 = 480 a row, 480 * 80 = 38400 in all.
    const int stride = kWidth * 4;
    const int size = stride * kHeight;
    const int fd = memfd_create("quillmere-wayland-client", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) != 0)
        return nullptr;
    void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    // All bytes 0xff make white in any channel order. The mapping is shared, so the pixels stay in
    // the memory file after munmap.
    std::memset(pixels, 0xff, size);
    munmap(pixels, size);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, kWidth, kHeight, stride, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive, and libwayland has duplicated the descriptor for
    // sending, so pool and descriptor can both go before the buffer is used.
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

// The windows are held by pointer so that their addresses, which the listeners keep, survive the
// vector's growth.
struct Client {
    Globals globals;
    std::vector<std::unique_ptr<Window>> windows;
};

// Lets OnSurfaceConfigure reach wl_shm, since its user data is the window alone. It points at
// main's local, which outlives all dispatching.
Client* g_client = nullptr;

// Answers the first configure and any later one alike. The acknowledgement has to precede the
// commit that it applies to; the buffer is made once and attached again afterwards.
void OnSurfaceConfigure(void* data, xdg_surface* shellSurface, uint32_t serial) {
    auto* window = static_cast<Window*>(data);
    xdg_surface_ack_configure(shellSurface, serial);
    if (!window->buffer)
        window->buffer = WhiteBuffer(g_client->globals.shm);
    // The first buffer after the first configure maps the window.
    wl_surface_attach(window->surface, window->buffer, 0, 0);
    // Without damage the compositor need not repaint from the new buffer.
    wl_surface_damage(window->surface, 0, 0, kWidth, kHeight);
    wl_surface_commit(window->surface);
    window->shown = true;
}

const xdg_surface_listener kSurfaceListener = {OnSurfaceConfigure};

// The suggested size and states are ignored, as the drawing has a fixed size. The bounds and
// capabilities events belong to later versions than the one bound, but the listener has slots for
// them.
void OnToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
void OnToplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void OnToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}

// Reports the request and leaves the window open. The flush matters because stdout into a pipe is
// buffered in blocks, and the line would otherwise stay in this process while the test waits for
// it.
void OnToplevelClose(void* data, xdg_toplevel*) {
    std::printf("close %s\n", static_cast<Window*>(data)->label.c_str());
    std::fflush(stdout);
}

const xdg_toplevel_listener kToplevelListener = {OnToplevelConfigure, OnToplevelClose, OnToplevelBounds,
                                                 OnToplevelCapabilities};

}  // namespace

int main(int argc, char** argv) {
    // With no name given, libwayland takes the display from WAYLAND_DISPLAY.
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot connect to the compositor\n");
        return 1;
    }
    Client client;
    g_client = &client;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &client.globals);
    // The roundtrip returns after the compositor has announced its globals, so OnGlobal has filled
    // the struct by the check below. The listener must be added first.
    wl_display_roundtrip(display);
    if (!client.globals.compositor || !client.globals.shm || !client.globals.wmBase) {
        std::fprintf(stderr, "the compositor lacks wl_compositor, wl_shm or xdg_wm_base\n");
        return 1;
    }
    xdg_wm_base_add_listener(client.globals.wmBase, &kWmBaseListener, nullptr);

    for (int i = 1; i < argc; ++i) {
        // "dialog:firefox:t" gives the label dialog, the app id firefox and the flags t. The label
        // serves as the title too, and fewer than two fields end the program with 2.
        const std::vector<std::string> parts = quillmere::test::WindowArgumentFields(argv[i]);
        if (parts.size() < 2) {
            std::fprintf(stderr, "bad window: %s\n", argv[i]);
            return 2;
        }
        auto window = std::make_unique<Window>();
        window->label = parts[0];
        window->surface = wl_compositor_create_surface(client.globals.compositor);
        window->shellSurface = xdg_wm_base_get_xdg_surface(client.globals.wmBase, window->surface);
        // Both listeners are in place before the commit further down, so the first configure finds
        // its handler.
        xdg_surface_add_listener(window->shellSurface, &kSurfaceListener, window.get());
        window->toplevel = xdg_surface_get_toplevel(window->shellSurface);
        xdg_toplevel_add_listener(window->toplevel, &kToplevelListener, window.get());
        xdg_toplevel_set_app_id(window->toplevel, parts[1].c_str());
        xdg_toplevel_set_title(window->toplevel, parts[0].c_str());
        const std::string flags = parts.size() > 2 ? parts[2] : std::string();
        // The first window has nothing to be a dialog of, so its t has no effect.
        if (flags.find('t') != std::string::npos && !client.windows.empty())
            xdg_toplevel_set_parent(window->toplevel, client.windows.front()->toplevel);
        // The initial commit, with no buffer, asks for the first configure.
        wl_surface_commit(window->surface);
        // The move passes on ownership only; the Window stays at the address given to the
        // listeners.
        client.windows.push_back(std::move(window));
    }

    // With no windows asked for this is true at once, and the client goes straight to "ready".
    auto allShown = [&] {
        for (const auto& window : client.windows) {
            if (!window->shown)
                return false;
        }
        return true;
    };
    // Dispatching also sends the queued requests, the initial commits among them, then blocks
    // until events arrive and runs their handlers, which set shown.
    while (!allShown()) {
        if (wl_display_dispatch(display) < 0) {
            std::fprintf(stderr, "the compositor went away\n");
            return 1;
        }
    }
    // Once this returns, the compositor has taken every window's first buffer.
    wl_display_roundtrip(display);
    // The labels come out in the order of the arguments, and "ready" comes last, so a reader that
    // has seen it has the whole list.
    for (const auto& window : client.windows)
        std::printf("window %s\n", window->label.c_str());
    std::printf("ready\n");
    std::fflush(stdout);

    // The handlers do the remaining work; the loop ends when the connection breaks.
    while (wl_display_dispatch(display) >= 0) {
    }
    return 0;
}
