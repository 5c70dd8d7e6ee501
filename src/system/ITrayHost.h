#pragma once

#include <functional>

namespace quillmere {

// The desktop's notification area, as the tray icon finds it.
class ITrayHost {
public:
    virtual ~ITrayHost() = default;
    // Whether a tray can hold the icon now.
    virtual bool IsAvailable() const = 0;
    // Whether a click on the icon comes as one activation (a StatusNotifierItem tray
    // never passes on a double click) rather than as the mouse's own clicks. Asked
    // before the first icon is made.
    virtual bool ActivatesOnce() const = 0;
    // `changed` runs on the UI thread whenever a tray may have come or gone; it replaces
    // the one before.
    virtual void Watch(std::function<void()> changed) = 0;
};

}  // namespace quillmere
