#pragma once

#include <array>
#include <string>

#include "settings/SettingsKeys.h"
#include "settings/StringTable.h"

namespace quillmere {

class ISettingsStore;
class IPlatformPaths;

// The program's one settings object: every setting of the table, by name or through a
// typed accessor, and the locations of the program's files.
class CAppSettings {
public:
    CAppSettings();
    virtual ~CAppSettings();
    CAppSettings(const CAppSettings&) = delete;
    CAppSettings& operator=(const CAppSettings&) = delete;

    // Start-up sets the store's root before any setting is read. Without a store, reads
    // give their defaults and writes fail.
    void SetStore(ISettingsStore* store) { store_ = store; }
    void SetPaths(IPlatformPaths* paths) { paths_ = paths; }

    // A setting of the table by name: its section, entry and default come from there.
    // Every setting is read and written here, so none is stored under a name of its own.
    int GetInt(Setting id) const;
    bool SetInt(Setting id, int value);
    std::string GetString(Setting id) const;
    bool SetString(Setting id, const std::string& value);

    int GetDisplay() const;
    void SetDisplay(int style);
    int GetDisplayConfirmation() const;
    void SetDisplayConfirmation(int on);
    int GetSelectedAction() const;
    void SetSelectedAction(int position);
    int GetSelectedActionType() const;
    void SetSelectedActionType(int type);
    int GetDisplayTimeRemaining() const;
    void SetDisplayTimeRemaining(int on);
    int GetResumeOption() const;
    void SetResumeOption(int option);
    int GetResumeHours() const;
    void SetResumeHours(int hours);
    int GetResumeMins() const;
    void SetResumeMins(int minutes);
    int GetRememberLocation() const;
    void SetRememberLocation(int on);

    // Sunday first.
    std::array<int, 7> GetSkipDays() const;
    void SetSkipDays(const std::array<int, 7>& days);

    // The program's own executable, as an absolute path.
    std::string GetExecutablePath() const;
    std::string GetModuleFolder() const;
    std::string GetDataFolder() const;
    std::string GetLogFilePath() const;
    std::string GetScheduleFilePath() const;
    std::string GetDailyActionsFilePath() const;
    std::string GetTipsFilePath() const;
    std::string GetInstalledSoftwareExportPath() const;

    // Empties the action log; false when it cannot be opened for writing.
    bool ClearLog() const;

    CStringTable& ActionNameTable() { return actionNames_; }
    const CStringTable& ActionNameTable() const { return actionNames_; }
    CStringTable& DailyActionTable() { return dailyActions_; }
    const CStringTable& DailyActionTable() const { return dailyActions_; }

    // Replaces every doubled separator, taken from the left without overlap, by one.
    static std::string CollapseDoubledSeparators(const std::string& path, char separator);

private:
    char Separator() const;
    std::string FilePath(const std::string& folder, const std::string& name) const;

    ISettingsStore* store_ = nullptr;
    IPlatformPaths* paths_ = nullptr;
    CStringTable actionNames_;
    CStringTable dailyActions_;
};

}  // namespace quillmere
