#pragma once

namespace quillmere {

// The lock keys' state for the status bar's indicators.
class IKeyboardLocks {
public:
    struct State {
        bool caps = false;
        bool num = false;
        bool scroll = false;
    };
    virtual ~IKeyboardLocks() = default;
    virtual State Read() const = 0;
};

}  // namespace quillmere
