#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct wl_display;
struct wl_interface;
struct wl_registry;

namespace quillmere {

// A connection of the program's own to the Wayland compositor that WAYLAND_DISPLAY names,
// for the requests Qt does not make (other programs' windows, the outputs' power), made for
// one task and closed after it. Every wait on the compositor is bounded: one that stops
// answering costs the task, never the program.
class CWaylandConnection {
public:
    static constexpr int kAnswerTimeoutMs = 2000;

    // Connects and reads the compositor's globals. Not connected when WAYLAND_DISPLAY is
    // unset (an X11 session: no default socket is tried) or nothing answers there in time.
    CWaylandConnection();
    ~CWaylandConnection();
    CWaylandConnection(const CWaylandConnection&) = delete;
    CWaylandConnection& operator=(const CWaylandConnection&) = delete;

    // False also once the connection has broken.
    bool Connected() const;
    // The version at which the compositor offers the interface; 0 when it does not.
    std::uint32_t Offered(const char* interface) const;
    // Binds the first global of the interface (null when there is none), or every one, at
    // the lower of the compositor's version and the one given.
    void* Bind(const wl_interface& interface, std::uint32_t version);
    std::vector<void*> BindAll(const wl_interface& interface, std::uint32_t version);

    // Returns once the compositor has answered everything sent so far; false when it did
    // not within the time, or the connection broke.
    bool Roundtrip(int timeoutMs = kAnswerTimeoutMs);
    // Handles the compositor's events until done() holds; false when the time ran out
    // first or the connection broke.
    bool DispatchUntil(const std::function<bool()>& done, int timeoutMs);
    // Sends what is queued and closes the connection; Connected() is false after it.
    void Disconnect();

private:
    struct Global {
        std::uint32_t name;
        std::string interface;
        std::uint32_t version;
    };
    static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                         std::uint32_t version);
    static void OnGlobalRemove(void* data, wl_registry* registry, std::uint32_t name);

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    std::vector<Global> globals_;
};

}  // namespace quillmere
