#pragma once

namespace quillmere {

// The pages of the system's own settings program that the System Settings menu opens.
enum class SettingsPage {
    PowerOptions,
    SystemInformation,
    AdminTools,
    ScreenSaver,
    Personalization,
    DisplaySettings,
    DesktopBackground,
};

// The system's settings program and its system information program.
class ISystemSettings {
public:
    enum class Launch { Started, NotFound, NotStarted };

    virtual ~ISystemSettings() = default;
    // Whether this system can show the page: asked each time the menu opens.
    virtual bool CanOpen(SettingsPage page) const = 0;
    // Starts the settings program on the page; whether it starts is not reported, as the
    // settings program reports its own errors.
    virtual void Open(SettingsPage page) = 0;
    // Starts the system information program: NotFound when the system has none.
    virtual Launch OpenSystemInformation() = 0;
};

}  // namespace quillmere
