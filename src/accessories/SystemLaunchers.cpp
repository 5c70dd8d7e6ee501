#include "accessories/SystemLaunchers.h"

#include "commands/CommandIds.h"
#include "engine/AppEngine.h"
#include "engine/MessageBoxTypes.h"
#include "settings/AppSettings.h"
#include "settings/SettingsKeys.h"

namespace quillmere {
namespace {

constexpr char kSystemInformationMissing[] = "\"MsInfo32.exe\" cannot be found !";
constexpr char kSystemInformationFailed[] = "Error Executing \"MsInfo32.exe\" !";

}  // namespace

CSystemLaunchers::CSystemLaunchers(ISystemSettings& system, CAppEngine& engine, const CAppSettings& settings)
    : system_(system), engine_(engine), settings_(settings) {}

const std::vector<std::pair<int, SettingsPage>>& CSystemLaunchers::PageCommands() {
    using namespace cmd;
    static const std::vector<std::pair<int, SettingsPage>> pages = {
        {kPowerOptions, SettingsPage::PowerOptions},
        {kSystemInformationSettings, SettingsPage::SystemInformation},
        {kAdminTools, SettingsPage::AdminTools},
        {kScreenSaverSettings, SettingsPage::ScreenSaver},
        {kPersonalization, SettingsPage::Personalization},
        {kDisplaySettings, SettingsPage::DisplaySettings},
        {kDesktopBackground, SettingsPage::DesktopBackground},
    };
    return pages;
}

std::vector<LauncherCommand> CSystemLaunchers::Commands() {
    std::vector<LauncherCommand> commands;
    for (const auto& [id, page] : PageCommands()) {
        commands.push_back(
            {id, [this, page = page] { system_.Open(page); }, [this, page = page] { return system_.CanOpen(page); }});
    }
    commands.push_back({cmd::kGetMore, [this] { GetMore(); }, nullptr});
    commands.push_back({cmd::kSystemInformation, [this] { OpenSystemInformation(); }, nullptr});
    return commands;
}

void CSystemLaunchers::OpenSystemInformation() {
    switch (system_.OpenSystemInformation()) {
    case ISystemSettings::Launch::Started: return;
    case ISystemSettings::Launch::NotFound:
        engine_.ShowAppMessageBox(engine_.PlatformText(kSystemInformationMissing), mb::kOk | mb::kIconWarning);
        return;
    case ISystemSettings::Launch::NotStarted:
        engine_.ShowAppMessageBox(engine_.PlatformText(kSystemInformationFailed), mb::kOk | mb::kIconWarning);
        return;
    }
}

void CSystemLaunchers::GetMore() {
    engine_.ShowMessage(GetMoreText(settings_.GetString(Setting::SupportAddress)), mb::kOk | mb::kIconInformation,
                        false);
}

std::string CSystemLaunchers::GetMoreText(const std::string& supportAddress) {
    return "Please send an e-mail to " + supportAddress +
           " to ask for more System Settings options to be added to this menu.";
}

}  // namespace quillmere
