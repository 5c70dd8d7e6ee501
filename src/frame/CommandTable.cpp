#include "frame/CommandTable.h"

#include "commands/CommandIds.h"

namespace quillmere {
namespace {

constexpr const char* kFile = "&File";
constexpr const char* kEdit = "&Edit";
constexpr const char* kView = "&View";
constexpr const char* kAction = "&Action";
constexpr const char* kSystem = "System Settings";
constexpr const char* kHelp = "&Help";

CommandInfo Separator(const char* menu) { return CommandInfo{0, menu, "", "", "", ""}; }

std::vector<CommandInfo> BuildMainMenu() {
    using namespace cmd;
    return {
        {kNewScheduledAction, kFile, "Create New Scheduled Action\tCtrl+N", "Ctrl+N",
         "Create New Scheduled Action(Ctrl+N)", ""},
        {kDesktopShortcut, kFile, "Create Desktop Shortcut", "", "Create Desktop Shortcut", ""},
        Separator(kFile),
        {kDailyActions, kFile, "Daily Actions", "", "Create Daily Action", "Create Action to be executed Daily"},
        {kHotKeys, kFile, "&System Wide Hot Keys\tAlt+F7", "Alt+F7", "Create/View System Wide Hot Keys", ""},
        Separator(kFile),
        {kExit, kFile, "E&xit", "", "Quit the application; prompts to save documents", "Exit"},

        {kDeleteAction, kEdit, "&Delete Action\tDel", "Del", "Delete Selected Action(Del)", ""},
        {kEditAction, kEdit, "&Edit Action\tEnter", "Enter", "Edit Selected Action(Enter)", ""},
        Separator(kEdit),
        {kDeleteAll, kEdit, "Delete &All\tCtrl+X", "Ctrl+X", "Delete All Actions", ""},
        Separator(kEdit),
        {kRememberLocation, kEdit, "Remember Window Location", "", "Remember Window Location", ""},
        {kStartWithSession, kEdit, "Start With &Session", "", "Start Quillmere in the notification area when you log on", ""},

        {kToggleToolbar, kView, "&Toolbar", "", "Show or hide the toolbar", "Toggle ToolBar"},
        {kToggleStatusBar, kView, "&Status Bar", "", "Show or hide the status bar", "Toggle StatusBar"},
        Separator(kView),
        {kReportStyle, kView, "&Report Style", "", "View In Report Style", ""},
        {kIcons, kView, "&Icons", "", "View In Icon Style", ""},
        {kSmallIcons, kView, "&Small Icons", "", "View In Small Icon Style", ""},
        Separator(kView),
        // F5 is shown but deliberately not bound.
        {kRefresh, kView, "&Refresh\tF5", "", "Refresh Current View", ""},
        Separator(kView),
        {kInstalledSoftware, kView, "&Installed Softwares List", "", "", ""},
        {kSystemInformation, kView, "Syste&m Information", "", "View System Information", ""},
        {kStoredActions, kView, "Stored Actions", "", "", ""},
        Separator(kView),
        {kViewLog, kView, "&Log", "", "View Log Of Actions Taken", ""},
        {kClearLog, kView, "&Clear Log", "", "Clear Log", ""},
        Separator(kView),
        {kTimeRemaining, kView, "&Time Remaining", "", "&Display Time Remaining in View", ""},

        {kHibernateAndResume, kAction, "Hibernate and Resume\tCtrl+R", "Ctrl+R", "Hibernate Now And Resume after...",
         ""},
        Separator(kAction),
        {kStartScreenSaver, kAction, "Start Default ScreenSaver", "", "", ""},
        {kStopScreenSaver, kAction, "Stop ScreenSaver", "", "", ""},
        {kMonitorOff, kAction, "Power Monitor Off", "", "Power Monitor Off Now", ""},
        Separator(kAction),
        {kStandBy, kAction, "Stand By Computer", "", "Stand By Computer Now", ""},
        {kHibernate, kAction, "Hibernate Computer", "", "Hibernate Computer Now", ""},
        {kShutDown, kAction, "Shutdown Computer", "", "Shutdown Computer Now", ""},
        {kShutDownBrute, kAction, "Shutdown Computer (Brute)", "", "Shutdown Computer Now (UnSaved Data Might be Lost)",
         ""},
        {kLogOff, kAction, "&Log Off Current User", "", "Log Off Current User Now", ""},
        {kLogOffBrute, kAction, "Log Off Current User(Brute)", "",
         "Log Off Current User Now (Any UnSaved Data Might be Lost)", ""},
        {kRestart, kAction, "Restart Computer", "", "Restart Computer Now", ""},
        {kRestartBrute, kAction, "Restart Computer (Brute)", "",
         "Restart Computer Now (Any UnSaved Data Might be Lost)", ""},
        Separator(kAction),
        {kCloseIEWindows, kAction, "&Close All IE Windows", "Ctrl+W", "Close All IE Windows Now", ""},
        {kCloseBrowsers, kAction, "Close Firefox && IE", "", "", ""},
        Separator(kAction),
        {kLaunchIE, kAction, "&Launch Internet Explorer", "", "Launch Internet Explorer Now", ""},
        {kToggleProxy, kAction, "&Toggle Use Proxy", "", "Toggle Use Proxy in Internet Explorer Settings Now", ""},
        {kHangUpModem, kAction, "Hangup Modem", "", "Hangup Modem Now", ""},
        Separator(kAction),
        {kDisplayTestReminder, kAction, "&Display Test Reminder", "", "Display Message", ""},
        Separator(kAction),
        {kDisplayConfirmation, kAction, "&Display Confirmation Dialog", "",
         "Enable/Disable Action Confirmation Dialog Display", ""},

        {kPowerOptions, kSystem, "Power &Options", "", "View Power Options", ""},
        {kSystemInformationSettings, kSystem, "System &Information", "", "View System Information", ""},
        {kAdminTools, kSystem, "&Admin Tools", "", "View Administrative Tools", ""},
        Separator(kSystem),
        {kScreenSaverSettings, kSystem, "Screen Saver", "", "View Screen Saver Settings", ""},
        {kPersonalization, kSystem, "&Personalization", "", "View Personalization", ""},
        {kDisplaySettings, kSystem, "&Display Settings", "", "Display Settings", ""},
        {kDesktopBackground, kSystem, "Desktop &Background", "", "View Desktop Background Settings", ""},
        Separator(kSystem),
        {kGetMore, kSystem, "Get More", "", "", ""},

        {kTipOfTheDay, kHelp, "&Tip Of the Day", "", "", ""},
        Separator(kHelp),
        {kHomePage, kHelp, "&Product Home Page\tF1", "F1", "Go to Product Home Page", ""},
        {kSendFeedback, kHelp, "&Send Feedback", "", "Send Feedback to us", ""},
        Separator(kHelp),
        {kAbout, kHelp, "&About Quillmere...", "", "Display program information, version number and copyright",
         "About"},
    };
}

}  // namespace

const std::vector<CommandInfo>& CCommandTable::MainMenu() {
    static const std::vector<CommandInfo> table = BuildMainMenu();
    return table;
}

const std::vector<const char*>& CCommandTable::Popups() {
    static const std::vector<const char*> popups = {kFile, kEdit, kView, kAction, kSystem, kHelp};
    return popups;
}

const std::vector<std::pair<int, ActionCode>>& CCommandTable::ActionCommands() {
    using namespace cmd;
    static const std::vector<std::pair<int, ActionCode>> commands = {
        {kShutDown, action::ShutDown},
        {kShutDownBrute, action::ShutDownBrute},
        {kLogOff, action::LogOff},
        {kLogOffBrute, action::LogOffBrute},
        {kRestart, action::Restart},
        {kRestartBrute, action::RestartBrute},
        {kStandBy, action::StandBy},
        {kHibernate, action::Hibernate},
        {kCloseIEWindows, action::CloseIEWindows},
        {kCloseBrowsers, action::CloseBrowsers},
        {kMonitorOff, action::MonitorOff},
        {kStartScreenSaver, action::StartScreenSaver},
        {kStopScreenSaver, action::StopScreenSaver},
        {kToggleProxy, action::ToggleProxy},
        {kHangUpModem, action::HangUpModem},
    };
    return commands;
}

const std::vector<int>& CCommandTable::ToolbarButtons() {
    using namespace cmd;
    static const std::vector<int> buttons = {kNewScheduledAction,
                                             kDailyActions,
                                             0,
                                             kDesktopShortcut,
                                             0,
                                             kHibernateAndResume,
                                             0,
                                             kEditAction,
                                             kDeleteAction,
                                             0,
                                             kAbout};
    return buttons;
}

const CommandInfo* CCommandTable::Find(int id) {
    if (id == 0)
        return nullptr;
    for (const CommandInfo& info : MainMenu()) {
        if (info.id == id)
            return &info;
    }
    return nullptr;
}

std::string CCommandTable::Tooltip(int id) {
    const CommandInfo* info = Find(id);
    if (!info)
        return std::string();
    return *info->tooltip ? info->tooltip : info->prompt;
}

}  // namespace quillmere
