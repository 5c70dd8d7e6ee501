#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "base/Moment.h"
#include "engine/ShortcutRules.h"
#include "settings/AppSettings.h"
#include "system/IInstanceRequests.h"

namespace quillmere {
struct FileLoadResult;
class CDailyActionsFile;
class CSystemLaunchers;
class CAutostartToggle;
class CDailyCheck;
struct EngineServices;
struct PlatformServices;
}  // namespace quillmere

namespace quillmere::win32 {

class CDlgDailyActions;
class CMainFrame;
class CSchedulerView;

// The Windows program's application object: owns the settings and the system services,
// runs start-up and the message loop.
class CSchedulerApp : public IInstanceRequests {
public:
    // commandLine: the whole text the process was started with (GetCommandLineA).
    explicit CSchedulerApp(std::string commandLine);
    // Over the given services: the platform's, some of which a test may have replaced.
    CSchedulerApp(std::string commandLine, std::unique_ptr<PlatformServices> services);
    ~CSchedulerApp() override;
    CSchedulerApp(const CSchedulerApp&) = delete;
    CSchedulerApp& operator=(const CSchedulerApp&) = delete;

    // False when the process is to end at once: a running copy took the request
    // (HandOffStatus says how that went) or the main window could not be made.
    bool Startup(int showCommand);
    // The exit status of a start that handed its request on (HandOffExitStatus): 0 once a
    // running copy took the request (and carried out a code), 1 when it did not, or when
    // start-up failed, 2 when the action was refused, 3 when the user cancelled it.
    int HandOffStatus() const { return handOffStatus_; }
    // The message loop with the accelerators, until the main window is gone.
    int Run();

    CMainFrame* MainFrame() const { return frame_.get(); }

    // Requests of later starts that reach the program other than as window messages.
    void OnShowRequest() override;
    void OnDailyActionsRequest() override;
    ActionResult OnRunActionRequest(unsigned code) override;
    void OnRunActionDropped(unsigned code) override;

private:
    bool HandleCommandLine();
    HWND CreateView(HWND frame);
    void ShowAbout();
    // The daily actions dialog; one already open comes to the front instead.
    void OpenDailyActions();
    std::optional<Moment> RunHibernateDialog();
    // The hot keys dialog, with the main window as its parent.
    void OpenHotKeys();
    // The desktop shortcut dialog; what was chosen on OK.
    std::optional<SelectedFunction> RunSelectFunctionDialog();
    // The daily check's warnings: the application's own box, owned by the main window.
    void ShowWarning(const std::string& text);
    // What loading the daily actions kept or could not read: the log, and a box for a
    // file that takes no changes.
    void ReportDailyLoad(const FileLoadResult& load);
    // The accessories' commands: the tip of the day, the installed software list and the
    // system settings launchers, where the platform has them.
    void RegisterAccessoryCommands();
    // "Start With Session", when the platform has an autostart list.
    void RegisterStartWithSession();
    // The tip of the day; at start-up only when it is wanted there.
    void RunTipOfTheDay(bool atStartUp);
    void OpenInstalledSoftware();
    HWND MainWindow() const;

    std::string commandLine_;
    CommandLineRequest request_;
    int handOffStatus_ = 0;
    CAppSettings settings_;
    std::unique_ptr<PlatformServices> services_;
    std::unique_ptr<EngineServices> engineServices_;
    std::unique_ptr<CAutostartToggle> autostart_;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<CSchedulerView> view_;
    std::unique_ptr<CDailyActionsFile> dailyFile_;
    std::unique_ptr<CDailyCheck> dailyCheck_;
    std::unique_ptr<CSystemLaunchers> launchers_;
    CDlgDailyActions* openDailyActions_ = nullptr;
};

}  // namespace quillmere::win32
