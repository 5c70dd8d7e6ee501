#include "platform/linux/X11HotKeys.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <algorithm>
#include <cstdlib>

#include "platform/linux/VirtualKeySymbols.h"

namespace quillmere {
namespace {

constexpr std::uint32_t kNumLockKeySym = 0xff7f;
constexpr std::uint16_t kHotKeyModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

std::uint16_t XModifiers(unsigned modifiers) {
    std::uint16_t mask = 0;
    if (modifiers & hotkey::kModShift)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & hotkey::kModControl)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & hotkey::kModAlt)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & hotkey::kModWin)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

// The keyboard's keysyms, keycode by keycode.
class KeyboardMapping {
public:
    explicit KeyboardMapping(xcb_connection_t* connection) {
        const xcb_setup_t* setup = xcb_get_setup(connection);
        min_ = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        reply_ = xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, min_, static_cast<std::uint8_t>(count)), nullptr);
        if (reply_) {
            syms_ = xcb_get_keyboard_mapping_keysyms(reply_);
            perKeycode_ = reply_->keysyms_per_keycode;
            keycodes_ = perKeycode_ ? xcb_get_keyboard_mapping_keysyms_length(reply_) / perKeycode_ : 0;
        }
    }
    ~KeyboardMapping() { std::free(reply_); }
    KeyboardMapping(const KeyboardMapping&) = delete;
    KeyboardMapping& operator=(const KeyboardMapping&) = delete;

    // The key that carries the keysym, on its unshifted level if any key does; 0 for none.
    xcb_keycode_t KeycodeFor(std::uint32_t keySym) const {
        for (int columns : {1, perKeycode_}) {
            for (int key = 0; key < keycodes_; ++key) {
                for (int column = 0; column < columns && column < perKeycode_; ++column) {
                    if (syms_[key * perKeycode_ + column] == keySym)
                        return static_cast<xcb_keycode_t>(min_ + key);
                }
            }
        }
        return 0;
    }

private:
    xcb_get_keyboard_mapping_reply_t* reply_ = nullptr;
    const xcb_keysym_t* syms_ = nullptr;
    int perKeycode_ = 0;
    int keycodes_ = 0;
    xcb_keycode_t min_ = 0;
};

// The modifier bit that Num Lock sets; 0 when no modifier carries it.
std::uint16_t NumLockMask(xcb_connection_t* connection, const KeyboardMapping& keyboard) {
    const xcb_keycode_t numLock = keyboard.KeycodeFor(kNumLockKeySym);
    if (numLock == 0)
        return 0;
    xcb_get_modifier_mapping_reply_t* reply =
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr);
    if (!reply)
        return 0;
    std::uint16_t mask = 0;
    const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(reply);
    const int perModifier = reply->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8 && mask == 0; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            if (keycodes[modifier * perModifier + i] == numLock)
                mask = static_cast<std::uint16_t>(1u << modifier);
        }
    }
    std::free(reply);
    return mask;
}

// A grab holds only for the exact modifier state, so each combination is grabbed once
// for every state of Caps Lock and Num Lock.
std::vector<std::uint16_t> LockVariants(std::uint16_t numLock) {
    std::vector<std::uint16_t> variants{0, XCB_MOD_MASK_LOCK};
    if (numLock != 0) {
        variants.push_back(numLock);
        variants.push_back(static_cast<std::uint16_t>(numLock | XCB_MOD_MASK_LOCK));
    }
    return variants;
}

}  // namespace

// Picks the grabbed key presses out of Qt's X events; the handler runs from the event
// loop afterwards, so that what it opens (a countdown dialog) does not nest inside Qt's
// event reading.
class CX11HotKeys::EventFilter : public QObject, public QAbstractNativeEventFilter {
public:
    explicit EventFilter(CX11HotKeys& owner) : owner_(owner) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
            return false;
        const std::optional<int> hotKey = owner_.IdFor(*reinterpret_cast<const xcb_key_press_event_t*>(event));
        if (!hotKey)
            return false;
        const int id = *hotKey;
        QMetaObject::invokeMethod(
            this,
            [this, id] {
                if (owner_.handler_)
                    owner_.handler_(id);
            },
            Qt::QueuedConnection);
        return true;
    }

private:
    CX11HotKeys& owner_;
};

CX11HotKeys::CX11HotKeys() = default;

CX11HotKeys::~CX11HotKeys() {
    if (xcb_connection_t* connection = display_.Connection()) {
        for (const Grab& grab : grabs_)
            Ungrab(connection, grab);
        xcb_flush(connection);
    }
    if (filter_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(filter_.get());
}

void CX11HotKeys::SetHandler(std::function<void(int id)> handler) { handler_ = std::move(handler); }

bool CX11HotKeys::Available() const {
    return QCoreApplication::instance() && display_.Connection() && display_.Root() != XCB_WINDOW_NONE;
}

HotKeyResult CX11HotKeys::Register(int id, const HotKeyCombination& combination) {
    xcb_connection_t* connection = display_.Connection();
    const xcb_window_t root = display_.Root();
    const std::optional<std::uint32_t> keySym = KeySymForVirtualKey(combination.virtualKey);
    if (!Available() || !keySym)
        return HotKeyResult::Failed;
    const KeyboardMapping keyboard(connection);
    const Grab grab{id, keyboard.KeycodeFor(*keySym), XModifiers(combination.modifiers),
                    NumLockMask(connection, keyboard)};
    if (grab.keycode == 0)
        return HotKeyResult::Failed;
    // The X server lets a client grab a key twice; the system's hot keys do not.
    const bool held = std::any_of(grabs_.begin(), grabs_.end(), [&](const Grab& other) {
        return other.keycode == grab.keycode && other.modifiers == grab.modifiers;
    });
    if (held)
        return HotKeyResult::Taken;

    const std::vector<std::uint16_t> variants = LockVariants(grab.numLock);
    std::vector<xcb_void_cookie_t> cookies;
    for (const std::uint16_t lock : variants) {
        cookies.push_back(xcb_grab_key_checked(connection, 1, root, static_cast<std::uint16_t>(grab.modifiers | lock),
                                               grab.keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    // BadAccess on any variant: another client holds the combination. The variants that
    // were granted are given back, so nothing half made stays.
    std::vector<std::uint16_t> granted;
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        if (display_.Check(cookies[i]))
            granted.push_back(variants[i]);
    }
    if (granted.size() != variants.size()) {
        for (const std::uint16_t lock : granted)
            xcb_ungrab_key(connection, grab.keycode, root, static_cast<std::uint16_t>(grab.modifiers | lock));
        xcb_flush(connection);
        return HotKeyResult::Taken;
    }
    if (!filter_) {
        filter_ = std::make_unique<EventFilter>(*this);
        QCoreApplication::instance()->installNativeEventFilter(filter_.get());
    }
    grabs_.push_back(grab);
    return HotKeyResult::Registered;
}

void CX11HotKeys::Unregister(int id) {
    xcb_connection_t* connection = display_.Connection();
    const auto end = std::remove_if(grabs_.begin(), grabs_.end(), [&](const Grab& grab) {
        if (grab.id != id)
            return false;
        if (connection)
            Ungrab(connection, grab);
        return true;
    });
    grabs_.erase(end, grabs_.end());
    if (connection)
        xcb_flush(connection);
}

std::optional<int> CX11HotKeys::IdFor(const xcb_key_press_event_t& event) const {
    if (event.event != display_.Root())
        return std::nullopt;
    const std::uint16_t modifiers = event.state & kHotKeyModifiers;
    for (const Grab& grab : grabs_) {
        if (grab.keycode == event.detail && grab.modifiers == modifiers)
            return grab.id;
    }
    return std::nullopt;
}

void CX11HotKeys::Ungrab(xcb_connection_t* connection, const Grab& grab) {
    for (const std::uint16_t lock : LockVariants(grab.numLock))
        xcb_ungrab_key(connection, grab.keycode, display_.Root(), static_cast<std::uint16_t>(grab.modifiers | lock));
}

}  // namespace quillmere
