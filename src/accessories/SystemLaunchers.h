#pragma once

#include <functional>
#include <string>
#include <vector>

#include "system/ISystemSettings.h"

namespace quillmere {

class CAppEngine;
class CAppSettings;

// One command of the launchers as both programs register it: what it runs, and whether
// it is enabled (always, when null).
struct LauncherCommand {
    int id = 0;
    std::function<void()> run;
    std::function<bool()> enabled;
};

// The System Settings menu and System Information: which command opens which page of
// the system's settings, the update rule, "Get More" and the messages. Neither confirms
// nor logs, except for the one message "Get More" shows. The services outlive it.
class CSystemLaunchers {
public:
    CSystemLaunchers(ISystemSettings& system, CAppEngine& engine, const CAppSettings& settings);

    // The settings pages in menu order, each by its command id.
    static const std::vector<std::pair<int, SettingsPage>>& PageCommands();
    // Every command handled here: the pages, "Get More" and System Information.
    std::vector<LauncherCommand> Commands();

    void OpenSystemInformation();
    void GetMore();

    // The "Get More" invitation with the support address.
    static std::string GetMoreText(const std::string& supportAddress);

private:
    ISystemSettings& system_;
    CAppEngine& engine_;
    const CAppSettings& settings_;
};

}  // namespace quillmere
