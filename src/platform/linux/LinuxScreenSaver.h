#pragma once

#include <optional>

#include "engine/IWindowSystem.h"
#include "platform/linux/X11Display.h"

namespace quillmere {

// The session's screen saver: the desktop's org.freedesktop.ScreenSaver on the session
// bus, else the X server's own screen saver. The desktop's starts the screen saver the
// user chose; the X server's blanks the screen.
class CLinuxScreenSaver : public IScreenSaver {
public:
    static constexpr int kBusTimeoutMs = 5000;
    static constexpr const char* kUnknownStateText =
        "Unable to tell whether a screen saver is running: the session has no screen saver service and the X "
        "server no screen saver extension.";

    CLinuxScreenSaver() = default;
    explicit CLinuxScreenSaver(const CX11Display& display) : display_(display) {}

    // The session's service on the bus, or an X server.
    bool Available() override;
    void StartDefault() override;
    bool IsRunning(std::string& error) override;
    void Stop() override;

private:
    // SetActive on the session bus; false when no peer took it.
    bool SetActiveThroughBus(bool active);
    // GetActive on the session bus; none when no peer answers.
    std::optional<bool> ActiveThroughBus();
    // The X server's screen saver state; none without the MIT-SCREEN-SAVER extension.
    std::optional<bool> ActiveThroughX11();
    void ForceX11(bool active);

    CX11Display display_;
};

}  // namespace quillmere
