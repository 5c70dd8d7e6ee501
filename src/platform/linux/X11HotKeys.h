#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/linux/X11Display.h"
#include "system/IHotKeys.h"

namespace quillmere {

// Hot keys as passive key grabs on the root window of the X server Qt runs on; a grabbed
// key press reaches the handler from the event loop, as a posted message would. On any
// other platform (Wayland, offscreen) there are none.
class CX11HotKeys : public IHotKeys {
public:
    CX11HotKeys();
    ~CX11HotKeys() override;
    CX11HotKeys(const CX11HotKeys&) = delete;
    CX11HotKeys& operator=(const CX11HotKeys&) = delete;

    void SetHandler(std::function<void(int id)> handler) override;
    // Qt runs on an X server that this program is connected to.
    bool Available() const override;
    // Taken when another client grabs the combination (BadAccess) or this program holds it
    // already; Failed for a key the keyboard lacks.
    HotKeyResult Register(int id, const HotKeyCombination& combination) override;
    void Unregister(int id) override;

private:
    class EventFilter;
    struct Grab {
        int id;
        xcb_keycode_t keycode;
        std::uint16_t modifiers;  // X modifier mask, without the lock keys
        std::uint16_t numLock;    // the Num Lock modifier when it was grabbed
    };

    // The hot key's id for a key press on the root window; none when it is not one of ours.
    std::optional<int> IdFor(const xcb_key_press_event_t& event) const;
    void Ungrab(xcb_connection_t* connection, const Grab& grab);

    CX11Display display_;
    std::function<void(int id)> handler_;
    std::vector<Grab> grabs_;
    std::unique_ptr<EventFilter> filter_;
};

}  // namespace quillmere
