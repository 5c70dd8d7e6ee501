#include "settings/AppSettings.h"

#include <filesystem>
#include <fstream>

#include "settings/AppTitle.h"
#include "system/IPlatformPaths.h"
#include "system/ISettingsStore.h"

namespace quillmere {
namespace {

// The names the user picks for a daily action, keyed by the decimal code. The order of
// entry fixes the order in which the table enumerates them.
constexpr std::pair<const char*, const char*> kActionNames[] = {
    {"3", "LogOff"},
    {"4", "LogOff (Brute)"},
    {"1", "Shutdown Computer"},
    {"2", "Shutdown Computer (Brute)"},
    {"5", "Restart Computer"},
    {"6", "Restart Computer (Brute)"},
    {"7", "Close All IE Windows"},
    {"9", "Power Monitor Off"},
    {"14", "Power Monitor On"},
    {"10", "Standby Computer"},
    {"11", "Hibernate Computer"},
    {"15", "Close Browsers"},
    {"16", "Start Default ScreenSaver"},
    {"17", "Stop ScreenSaver"},
    {"18", "Resume Computer"},
};

}  // namespace

CAppSettings::CAppSettings() {
    for (const auto& [code, name] : kActionNames)
        actionNames_.Set(code, name);
}

CAppSettings::~CAppSettings() = default;

int CAppSettings::GetInt(Setting id) const {
    const SettingInfo& info = InfoOf(id);
    return store_ ? store_->ReadInt(info.section, info.entry, info.number) : info.number;
}

bool CAppSettings::SetInt(Setting id, int value) {
    const SettingInfo& info = InfoOf(id);
    return store_ && store_->WriteInt(info.section, info.entry, value);
}

std::string CAppSettings::GetString(Setting id) const {
    const SettingInfo& info = InfoOf(id);
    const std::string defaultText = info.text ? info.text : "";
    return store_ ? store_->ReadString(info.section, info.entry, defaultText) : defaultText;
}

bool CAppSettings::SetString(Setting id, const std::string& value) {
    const SettingInfo& info = InfoOf(id);
    return store_ && store_->WriteString(info.section, info.entry, value);
}

int CAppSettings::GetDisplay() const { return GetInt(Setting::Display); }
void CAppSettings::SetDisplay(int style) { SetInt(Setting::Display, style); }
int CAppSettings::GetDisplayConfirmation() const { return GetInt(Setting::DisplayConfirmation); }
void CAppSettings::SetDisplayConfirmation(int on) { SetInt(Setting::DisplayConfirmation, on); }
int CAppSettings::GetSelectedAction() const { return GetInt(Setting::SelectedAction); }
void CAppSettings::SetSelectedAction(int position) { SetInt(Setting::SelectedAction, position); }
int CAppSettings::GetSelectedActionType() const { return GetInt(Setting::SelectedActionType); }
void CAppSettings::SetSelectedActionType(int type) { SetInt(Setting::SelectedActionType, type); }
int CAppSettings::GetDisplayTimeRemaining() const { return GetInt(Setting::DisplayTimeRemaining); }
void CAppSettings::SetDisplayTimeRemaining(int on) { SetInt(Setting::DisplayTimeRemaining, on); }
int CAppSettings::GetResumeOption() const { return GetInt(Setting::ResumeOption); }
void CAppSettings::SetResumeOption(int option) { SetInt(Setting::ResumeOption, option); }
int CAppSettings::GetResumeHours() const { return GetInt(Setting::ResumeHours); }
void CAppSettings::SetResumeHours(int hours) { SetInt(Setting::ResumeHours, hours); }
int CAppSettings::GetResumeMins() const { return GetInt(Setting::ResumeMins); }
void CAppSettings::SetResumeMins(int minutes) { SetInt(Setting::ResumeMins, minutes); }
int CAppSettings::GetRememberLocation() const { return GetInt(Setting::RememberLocation); }
void CAppSettings::SetRememberLocation(int on) { SetInt(Setting::RememberLocation, on); }

std::array<int, 7> CAppSettings::GetSkipDays() const {
    std::array<int, 7> days{};
    for (std::size_t i = 0; i < days.size(); ++i)
        days[i] = GetInt(SkipDay(i));
    return days;
}

void CAppSettings::SetSkipDays(const std::array<int, 7>& days) {
    for (std::size_t i = 0; i < days.size(); ++i)
        SetInt(SkipDay(i), days[i]);
}

char CAppSettings::Separator() const { return paths_ ? paths_->Separator() : '/'; }

std::string CAppSettings::GetExecutablePath() const { return paths_ ? paths_->ExecutablePath() : std::string(); }

std::string CAppSettings::GetModuleFolder() const {
    const std::string exe = paths_ ? paths_->ExecutablePath() : std::string();
    const auto last = exe.rfind(Separator());
    return last == std::string::npos ? std::string() : exe.substr(0, last);
}

std::string CAppSettings::GetDataFolder() const {
    const std::string folder = paths_ ? paths_->LocalDataFolder() : std::string();
    // A lookup that gives one character or none counts as failed.
    return folder.size() > 1 ? folder : GetModuleFolder();
}

std::string CAppSettings::CollapseDoubledSeparators(const std::string& path, char separator) {
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        out += path[i];
        if (path[i] == separator && i + 1 < path.size() && path[i + 1] == separator)
            ++i;
    }
    return out;
}

std::string CAppSettings::FilePath(const std::string& folder, const std::string& name) const {
    return CollapseDoubledSeparators(folder + Separator() + name, Separator());
}

std::string CAppSettings::GetLogFilePath() const { return FilePath(GetDataFolder(), std::string(kAppTitle) + ".txt"); }

std::string CAppSettings::GetScheduleFilePath() const { return FilePath(GetDataFolder(), "Actions.txt"); }

std::string CAppSettings::GetDailyActionsFilePath() const {
    return FilePath(GetDataFolder(), std::string(kAppTitle) + "_Daily_Actions.txt");
}

std::string CAppSettings::GetTipsFilePath() const {
    const std::string beside = GetModuleFolder() + Separator() + "Tips.txt";
    const std::string installed = paths_ ? paths_->InstalledDataFolder() : std::string();
    if (installed.empty())
        return beside;
    // A build runs with the tips beside it; an installed program finds them in its data
    // folder. Neither there: the path beside the executable, which the dialog reports.
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path(beside), ec))
        return beside;
    const std::string inData = FilePath(installed, "Tips.txt");
    return std::filesystem::exists(std::filesystem::path(inData), ec) ? inData : beside;
}

std::string CAppSettings::GetInstalledSoftwareExportPath() const {
    const std::string temp = paths_ ? paths_->TempFolder() : std::string();
    return FilePath(temp, "InstalledSoftwaresList.txt");
}

bool CAppSettings::ClearLog() const {
    const std::string path = GetLogFilePath();
    // Only a regular file is emptied: opening a FIFO would wait for a reader for ever.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(std::filesystem::path(path), ec);
    if (status.type() != std::filesystem::file_type::not_found && !std::filesystem::is_regular_file(status))
        return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    return static_cast<bool>(file);
}

}  // namespace quillmere
