#pragma once

// The program's command vocabulary as the user meets it, written out here once more and
// apart from the program's own table, so that a test of either program's menus compares
// what it builds with what the user must find.

namespace quillmere::test {

struct VocabularyEntry {
    int id;  // 0: a separator
    const char* menu;
    const char* text;     // "\t" then the key shown at the right
    const char* key;      // the key that runs it; empty for none
    const char* prompt;   // the status bar's prompt; empty for none
    const char* tooltip;  // the toolbar's tooltip; empty when it is the prompt
};

inline constexpr VocabularyEntry kVocabulary[] = {
    {32801, "&File", "Create New Scheduled Action\tCtrl+N", "Ctrl+N", "Create New Scheduled Action(Ctrl+N)", ""},
    {32799, "&File", "Create Desktop Shortcut", "", "Create Desktop Shortcut", ""},
    {0, "&File", "", "", "", ""},
    {32827, "&File", "Daily Actions", "", "Create Daily Action", "Create Action to be executed Daily"},
    {32809, "&File", "&System Wide Hot Keys\tAlt+F7", "Alt+F7", "Create/View System Wide Hot Keys", ""},
    {0, "&File", "", "", "", ""},
    {57665, "&File", "E&xit", "", "Quit the application; prompts to save documents", "Exit"},
    {32810, "&Edit", "&Delete Action\tDel", "Del", "Delete Selected Action(Del)", ""},
    {32811, "&Edit", "&Edit Action\tEnter", "Enter", "Edit Selected Action(Enter)", ""},
    {0, "&Edit", "", "", "", ""},
    {32822, "&Edit", "Delete &All\tCtrl+X", "Ctrl+X", "Delete All Actions", ""},
    {0, "&Edit", "", "", "", ""},
    {32825, "&Edit", "Remember Window Location", "", "Remember Window Location", ""},
    {32831, "&Edit", "Start With &Session", "", "Start Quillmere in the notification area when you log on", ""},
    {59392, "&View", "&Toolbar", "", "Show or hide the toolbar", "Toggle ToolBar"},
    {59393, "&View", "&Status Bar", "", "Show or hide the status bar", "Toggle StatusBar"},
    {0, "&View", "", "", "", ""},
    {32771, "&View", "&Report Style", "", "View In Report Style", ""},
    {32772, "&View", "&Icons", "", "View In Icon Style", ""},
    {32773, "&View", "&Small Icons", "", "View In Small Icon Style", ""},
    {0, "&View", "", "", "", ""},
    {32808, "&View", "&Refresh\tF5", "", "Refresh Current View", ""},
    {0, "&View", "", "", "", ""},
    {32814, "&View", "&Installed Softwares List", "", "", ""},
    {32816, "&View", "Syste&m Information", "", "View System Information", ""},
    {32826, "&View", "Stored Actions", "", "", ""},
    {0, "&View", "", "", "", ""},
    {32806, "&View", "&Log", "", "View Log Of Actions Taken", ""},
    {32807, "&View", "&Clear Log", "", "Clear Log", ""},
    {0, "&View", "", "", "", ""},
    {32821, "&View", "&Time Remaining", "", "&Display Time Remaining in View", ""},
    {32823, "&Action", "Hibernate and Resume\tCtrl+R", "Ctrl+R", "Hibernate Now And Resume after...", ""},
    {0, "&Action", "", "", "", ""},
    {32829, "&Action", "Start Default ScreenSaver", "", "", ""},
    {32830, "&Action", "Stop ScreenSaver", "", "", ""},
    {32789, "&Action", "Power Monitor Off", "", "Power Monitor Off Now", ""},
    {0, "&Action", "", "", "", ""},
    {32802, "&Action", "Stand By Computer", "", "Stand By Computer Now", ""},
    {32803, "&Action", "Hibernate Computer", "", "Hibernate Computer Now", ""},
    {32776, "&Action", "Shutdown Computer", "", "Shutdown Computer Now", ""},
    {32778, "&Action", "Shutdown Computer (Brute)", "", "Shutdown Computer Now (UnSaved Data Might be Lost)", ""},
    {32779, "&Action", "&Log Off Current User", "", "Log Off Current User Now", ""},
    {32780, "&Action", "Log Off Current User(Brute)", "", "Log Off Current User Now (Any UnSaved Data Might be Lost)",
     ""},
    {32781, "&Action", "Restart Computer", "", "Restart Computer Now", ""},
    {32782, "&Action", "Restart Computer (Brute)", "", "Restart Computer Now (Any UnSaved Data Might be Lost)", ""},
    {0, "&Action", "", "", "", ""},
    {32774, "&Action", "&Close All IE Windows", "Ctrl+W", "Close All IE Windows Now", ""},
    {32828, "&Action", "Close Firefox && IE", "", "", ""},
    {0, "&Action", "", "", "", ""},
    {32775, "&Action", "&Launch Internet Explorer", "", "Launch Internet Explorer Now", ""},
    {32777, "&Action", "&Toggle Use Proxy", "", "Toggle Use Proxy in Internet Explorer Settings Now", ""},
    {32805, "&Action", "Hangup Modem", "", "Hangup Modem Now", ""},
    {0, "&Action", "", "", "", ""},
    {32804, "&Action", "&Display Test Reminder", "", "Display Message", ""},
    {0, "&Action", "", "", "", ""},
    {32819, "&Action", "&Display Confirmation Dialog", "", "Enable/Disable Action Confirmation Dialog Display", ""},
    {32792, "System Settings", "Power &Options", "", "View Power Options", ""},
    {32793, "System Settings", "System &Information", "", "View System Information", ""},
    {32795, "System Settings", "&Admin Tools", "", "View Administrative Tools", ""},
    {0, "System Settings", "", "", "", ""},
    {32796, "System Settings", "Screen Saver", "", "View Screen Saver Settings", ""},
    {32794, "System Settings", "&Personalization", "", "View Personalization", ""},
    {32797, "System Settings", "&Display Settings", "", "Display Settings", ""},
    {32798, "System Settings", "Desktop &Background", "", "View Desktop Background Settings", ""},
    {0, "System Settings", "", "", "", ""},
    {32800, "System Settings", "Get More", "", "", ""},
    {32784, "&Help", "&Tip Of the Day", "", "", ""},
    {0, "&Help", "", "", "", ""},
    {32785, "&Help", "&Product Home Page\tF1", "F1", "Go to Product Home Page", ""},
    {32786, "&Help", "&Send Feedback", "", "Send Feedback to us", ""},
    {0, "&Help", "", "", "", ""},
    {57664, "&Help", "&About Quillmere...", "", "Display program information, version number and copyright", "About"},
};

inline constexpr const char* kVocabularyPopups[] = {"&File", "&Edit", "&View", "&Action", "System Settings", "&Help"};

// The keys that run a command although no menu text shows them, and those shown but bound
// to nothing.
inline constexpr int kKeyWithoutMenuText = 32774;  // Ctrl+W
inline constexpr int kKeyShownNotBound = 32808;    // F5

}  // namespace quillmere::test
