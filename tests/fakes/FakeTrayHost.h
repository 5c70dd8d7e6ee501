#pragma once

#include <functional>
#include <utility>

#include "system/ITrayHost.h"

namespace quillmere::test {

// A notification area that a test puts there or takes away.
class FakeTrayHost : public ITrayHost {
public:
    bool IsAvailable() const override { return available; }
    bool ActivatesOnce() const override { return activatesOnce; }
    void Watch(std::function<void()> c) override { changed = std::move(c); }

    // The tray comes or goes, and the watcher hears of it.
    void Set(bool there) {
        available = there;
        if (changed)
            changed();
    }

    bool available = true;
    bool activatesOnce = false;
    std::function<void()> changed;
};

}  // namespace quillmere::test
