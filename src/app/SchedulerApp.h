#pragma once

#include <QApplication>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/IInstanceChannel.h"
#include "settings/AppSettings.h"

namespace quillmere {

class CAccessoriesHost;
class CDailyActionsHost;
class CHotKeysHost;
class CMainFrame;
class CSchedulerView;
struct PlatformServices;
struct EngineServices;
class CAutostartToggle;

// The application object: owns the settings and the system services, runs start-up and
// serves the requests of later starts.
class CSchedulerApp : public QApplication, public IInstanceRequests {
    Q_OBJECT
public:
    CSchedulerApp(int& argc, char** argv);
    ~CSchedulerApp() override;

    // False when the process is to end at once (a running copy took the request, or
    // failed to: HandOffStatus says which). Runs after HandOffToRunningCopy (app/HandOff.h),
    // which has made the log's size check.
    bool Startup();
    // The exit status of a start that handed its request on (HandOffExitStatus): 0 once the
    // running copy took it (and carried out a code), 1 when it went away, stopped answering
    // or was not there, 2 when the action was refused, 3 when the user cancelled it.
    int HandOffStatus() const { return handOffStatus_; }
    // Runs the message loop, then the closing steps; the process's exit code.
    int Run();

    // Called just before the application object is made: when the window system cannot
    // open a display, the process says so on standard error and ends with status 1
    // instead of Qt's abort. The application object's constructor ends the watch.
    static void ExitCleanlyWithoutDisplay();

    void OnShowRequest() override;
    void OnDailyActionsRequest() override;
    ActionResult OnRunActionRequest(unsigned code) override;
    void OnRunActionDropped(unsigned code) override;

    CMainFrame* MainFrame() const { return frame_.get(); }

    void ShowAbout();
    void RegisterStartWithSession();

private:
    bool HandleCommandLine();
    // The schedule view as the frame's client, with its commands.
    CSchedulerView& CreateView();

    std::string commandLine_;
    CommandLineRequest request_;
    int handOffStatus_ = 0;
    CAppSettings settings_;
    std::unique_ptr<PlatformServices> services_;
    std::unique_ptr<EngineServices> engineServices_;
    // Outlives the frame, whose commands and clock reach it.
    std::unique_ptr<CDailyActionsHost> daily_;
    // Outlives the frame, whose commands reach its launchers.
    std::unique_ptr<CAccessoriesHost> accessories_;
    std::unique_ptr<CAutostartToggle> autostart_;
    std::unique_ptr<CMainFrame> frame_;
    // Made once the frame exists; goes before it.
    std::unique_ptr<CHotKeysHost> hotKeys_;
};

}  // namespace quillmere
