#pragma once

#include <QApplication>
#include <QPointer>
#include <memory>
#include <string>
#include <system_error>

#include "app/CommandLine.h"
#include "settings/AppSettings.h"
#include "system/IInstanceRequests.h"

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

protected:
    // A quit of the window system's (the session manager's end of the session among them)
    // ends the program through Exit, not by closing its windows: the main window only hides.
    bool event(QEvent* event) override;

private:
    bool HandleCommandLine();
    // Ends the program through Exit, with the log's line that says why; during start-up,
    // before the main window exists, once it does.
    void EndProgram(const std::string& why);
    // What the session manager asks before it saves the session, or ends it: the schedule
    // and the window's placement on disk now. The program goes on.
    void CommitData();
    // The settings store that cannot be used: told on standard error at once, and in the
    // log and a box once the main window exists.
    void TellUnusableStore(const std::error_code& why);
    // The line the program writes when it ends at once, from whatever thread: the log and
    // standard error.
    void SayLastWord(const std::string& line) const;
    // Qt tells of a display that went, and of a fatal error, only as a message; the
    // process ends right after it. The lost display still runs the closing steps first.
    static void WatchMessage(QtMsgType type, const QMessageLogContext& context, const QString& message);
    void OnDisplayLost();
    // The schedule view as the frame's client, with its commands.
    CSchedulerView& CreateView();

    std::string commandLine_;
    CommandLineRequest request_;
    std::string pendingEnd_;
    std::string lastWordLog_;
    bool displayLost_ = false;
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
    QPointer<CSchedulerView> view_;
};

}  // namespace quillmere
