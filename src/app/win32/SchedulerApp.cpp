#include "app/win32/SchedulerApp.h"

#include <commctrl.h>
#include <objbase.h>

#include "accessories/SystemLaunchers.h"
#include "accessories/win32/DlgInstalledSoftwares.h"
#include "accessories/win32/TipDlg.h"
#include "app/win32/AboutDlg.h"
#include "commands/CommandIds.h"
#include "daily/DailyActionsFile.h"
#include "daily/DailyActionsTexts.h"
#include "daily/DailyCheck.h"
#include "daily/RefreshPlan.h"
#include "daily/win32/DlgDailyActions.h"
#include "daily/win32/DlgHibernateAndResume.h"
#include "engine/ActionLog.h"
#include "engine/AppEngine.h"
#include "engine/EndReason.h"
#include "engine/MessageBoxTypes.h"
#include "frame/AutostartToggle.h"
#include "frame/win32/FrameMessages.h"
#include "frame/win32/MainFrame.h"
#include "hotkeys/HotKeyRoutes.h"
#include "hotkeys/SystemWideKeys.h"
#include "hotkeys/win32/DlgSelectFunction.h"
#include "hotkeys/win32/DlgSystemWideKeys.h"
#include "platform/PlatformServices.h"
#include "schedule/win32/SchedulerView.h"
#include "settings/AppTitle.h"
#include "settings/FileMessages.h"
#include "system/InstanceRequest.h"
#include "win32/MessageBox.h"

namespace quillmere::win32 {
namespace {

// A line on the standard error the program was started with, when it has one (a program
// of the window subsystem started from a console or a script with its output taken).
void WriteErrorLine(const std::string& line) {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (line.empty() || !error || error == INVALID_HANDLE_VALUE)
        return;
    const std::string text = line + "\r\n";
    DWORD written = 0;
    WriteFile(error, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace

CSchedulerApp::CSchedulerApp(std::string commandLine)
    : CSchedulerApp(std::move(commandLine), CreatePlatformServices()) {}

CSchedulerApp::CSchedulerApp(std::string commandLine, std::unique_ptr<PlatformServices> services)
    : commandLine_(std::move(commandLine)), services_(std::move(services)) {
    settings_.SetPaths(services_->paths.get());
    engineServices_ = std::make_unique<EngineServices>(EngineServices{
        *services_->clock, *services_->dateTime, *services_->power, *services_->desktop, *services_->errors, settings_,
        *services_->wakeTimers, *services_->windows, *services_->screenSaver, *services_->proxy, *services_->dialUp,
        *services_->launchers, services_->notifier.get(), services_->texts});
}

CSchedulerApp::~CSchedulerApp() {
    // The frame's window goes first (its closing steps use the view), then the view.
    frame_.reset();
    view_.reset();
    launchers_.reset();
    dailyCheck_.reset();
    CoUninitialize();
}

bool CSchedulerApp::Startup(int showCommand) {
    // The log's size check comes first of all, before the running copy is looked for.
    CActionLog([this] { return settings_.GetLogFilePath(); }, *services_->clock, *services_->dateTime)
        .RemoveOversizedLog();

    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), 0xFF};
    InitCommonControlsEx(&controls);
    // A failure is not reported: the parts that need the component library say so then.
    CoInitialize(nullptr);

    if (HandleCommandLine())
        return false;

    settings_.SetStore(services_->store.get());
    if (services_->termination)
        services_->termination->Watch(
            [this](const std::string& who) {
                if (frame_)
                    frame_->Exit(end_reason::Requested(who));
            },
            [this, log = settings_.GetLogFilePath()](const std::string& who) {
                // From the system's thread, while the UI thread is stuck: a log of its own.
                CActionLog([log] { return log; }, *services_->clock, *services_->dateTime)
                    .WriteLog(end_reason::Unanswered(who, ITerminationWatcher::kGraceSeconds));
            });

    // The daily actions are in the table before the clock's first tick.
    dailyFile_ = std::make_unique<CDailyActionsFile>(settings_.GetDailyActionsFilePath(), *services_->dateTime,
                                                     services_->files.get());
    const FileLoadResult dailyLoad = dailyFile_->LoadDailyActions(settings_.DailyActionTable());

    frame_ = std::make_unique<CMainFrame>(*engineServices_, services_->keyboardLocks.get());
    frame_->Commands().SetCommandHandler(cmd::kAbout, [this] { ShowAbout(); });
    frame_->Commands().SetCommandHandler(cmd::kDailyActions, [this] { OpenDailyActions(); });
    frame_->Commands().SetCommandHandler(cmd::kHotKeys, [this] { OpenHotKeys(); });
    RegisterAccessoryCommands();
    RegisterStartWithSession();
    frame_->SetHibernateDialog([this] { return RunHibernateDialog(); });
    frame_->SetSelectFunctionDialog([this] { return RunSelectFunctionDialog(); });
    dailyCheck_ = std::make_unique<CDailyCheck>(
        *frame_, DailyCheckServices{*services_->clock, *services_->dateTime, settings_,
                                    [this](const std::string& text) { ShowWarning(text); }});
    if (!frame_->Create([this](HWND frame) { return CreateView(frame); })) {
        handOffStatus_ = 1;
        return false;
    }
    // The monitor requests go to the main window, whose default handling passes them on.
    const auto mainWindow = reinterpret_cast<std::uintptr_t>(frame_->Handle());
    services_->windows->SetMainWindow(mainWindow);
    // The refusals' balloons come from the main window's tray icon.
    if (services_->notifier)
        services_->notifier->SetTrayIcon(mainWindow, kTrayIconId);
    // The hot keys are held by the main window, and each one pressed runs its action.
    services_->hotKeys->SetMainWindow(mainWindow);
    CMainFrame* mainFrame = frame_.get();
    services_->hotKeys->SetHandler([mainFrame](int id) { mainFrame->HandleHotKey(HotKeyActionCode(id)); });
    view_->RegisterCommands(frame_->Commands());
    CSchedulerView* view = view_.get();
    frame_->SetRefreshHandler([view] { view->RefreshSchedule(); });
    frame_->SetUserExitHandler([view] { view->SaveBeforeExit(); });
    frame_->SetClosingHandler([view] { view->SaveAtEnd(); });

    const HWND window = frame_->Handle();
    // A start in the notification area goes there, or minimized where the shell has none.
    if (request_.startHidden)
        frame_->HideToTray();
    else
        ShowWindow(window, showCommand);
    UpdateWindow(window);
    if (services_->instance) {
        services_->instance->Serve(this);
        // A run request goes through the channel, which drops one that came too late.
        const IInstanceServer* channel = services_->instance.get();
        frame_->SetRunRequestRoute([channel](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            return channel->HandleWindowMessage(message, wParam, lParam, result);
        });
    }
    ReportDailyLoad(dailyLoad);
    // A start without a code offers the tip of the day, now that the window is shown and
    // before anything the command line asked for.
    if (request_.code == -1 && !frame_->IsClosing())
        RunTipOfTheDay(true);
    // An end asked for while the notice or the tip was open: the loop only takes its quit
    // message.
    if (!frame_->Handle() || frame_->IsClosing())
        return true;
    // The stored hot keys, for the program's lifetime; one another program holds stays
    // stored and is tried again at the next start.
    CSystemWideKeys(settings_, *services_->hotKeys).LoadHotKeys();
    // Opened once the message loop runs, as the command does.
    if (request_.openDailyActions)
        PostMessageA(window, WM_COMMAND, cmd::kDailyActions, 0);
    // The command line's code runs as the first thing of the loop, so that an exit asked
    // for while it waits in its countdown ends that loop like any other.
    if (request_.code != -1)
        PostMessageA(window, WM_RUN_COMMAND_LINE, static_cast<WPARAM>(request_.code), 0);
    return true;
}

HWND CSchedulerApp::CreateView(HWND frame) {
    // The view loads the schedule as it is made, dropping the entries whose time passed.
    CMainFrame* mainFrame = frame_.get();
    view_ =
        std::make_unique<CSchedulerView>(CSchedulerView::Services{*services_->clock, *services_->dateTime, settings_,
                                                                  *services_->sound, services_->files.get()},
                                         [mainFrame](ActionCode code) { mainFrame->RunAction(code); });
    if (!view_->Create(frame))
        return nullptr;
    // The daily actions' check comes first on every refresh.
    CDailyCheck* check = dailyCheck_.get();
    view_->SetDailyCheck([check] { check->CheckDailyActions(); });
    // Unwatched, the clock sleeps until an entry or a daily action can fall due.
    mainFrame->SetWakePlanner([this, check](std::int64_t now, bool watched) {
        return PlanNextTick(now, watched, view_ ? view_->NextDue() : std::nullopt, check);
    });
    return view_->Handle();
}

int CSchedulerApp::Run() {
    MSG message{};
    int status = 0;
    bool failed = false;
    for (;;) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0) {
            status = static_cast<int>(message.wParam);
            break;
        }
        if (got < 0) {
            failed = true;
            break;
        }
        if (frame_ && frame_->TranslateAccelerators(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // A quit that the main window's end did not post: someone else's WM_QUIT.
    if (frame_ && !frame_->IsClosing())
        frame_->Exit(end_reason::LoopEnded(failed ? "GetMessage failed" : "WM_QUIT from elsewhere"));
    return status;
}

bool CSchedulerApp::HandleCommandLine() {
    const std::string arguments = ReduceCommandLine(commandLine_, services_->paths->ExecutablePath());
    request_ = ReadCommandLine(arguments);
    if (!services_->instance)
        return false;
    const HandOffResult result = DeliverToRunningCopy(request_, *services_->instance);
    WriteErrorLine(HandOffErrorLine(result));
    handOffStatus_ = HandOffExitStatus(result.handOff);
    return result.handOff != HandOff::NoRunningCopy;
}

void CSchedulerApp::OnShowRequest() {
    if (frame_)
        frame_->ShowMainWindow();
}

void CSchedulerApp::OnDailyActionsRequest() {
    // The same door as the menu's command, once the current message is done.
    if (frame_ && frame_->Handle())
        PostMessageA(frame_->Handle(), WM_COMMAND, cmd::kDailyActions, 0);
}

ActionResult CSchedulerApp::OnRunActionRequest(unsigned code) {
    return frame_ ? frame_->HandleRunActionRequest(code) : ActionResult{};
}

void CSchedulerApp::OnRunActionDropped(unsigned code) {
    if (frame_)
        frame_->WriteLog(DroppedRequestLogLine(code));
}

void CSchedulerApp::OpenDailyActions() {
    if (openDailyActions_) {
        if (const HWND open = openDailyActions_->Handle())
            SetForegroundWindow(open);
        return;
    }
    CDlgDailyActions dialog({settings_, *dailyFile_, *services_->clock, *services_->dateTime, dailyCheck_.get()});
    openDailyActions_ = &dialog;
    // Without a parent of its own: the main window owns it.
    dialog.DoModal(frame_ ? frame_->Handle() : nullptr);
    openDailyActions_ = nullptr;
}

std::optional<Moment> CSchedulerApp::RunHibernateDialog() {
    CDlgHibernateAndResume dialog({settings_, *services_->clock, *services_->powerStatus});
    if (dialog.DoModal(frame_ ? frame_->Handle() : nullptr) != IDOK)
        return std::nullopt;
    return dialog.WakeTime();
}

void CSchedulerApp::OpenHotKeys() {
    const HWND mainWindow = frame_ ? frame_->Handle() : nullptr;
    CDlgSystemWideKeys dialog({settings_, *services_->hotKeys, mainWindow});
    dialog.DoModal(mainWindow);
}

std::optional<SelectedFunction> CSchedulerApp::RunSelectFunctionDialog() {
    // Owned as a dialog without a parent is: by the main window's window in front, which
    // is the hot keys dialog when its button asked for this one.
    const HWND mainWindow = frame_ ? frame_->Handle() : nullptr;
    HWND owner = mainWindow ? GetLastActivePopup(mainWindow) : nullptr;
    if (!owner || !IsWindowEnabled(owner))
        owner = mainWindow;
    CDlgSelectFunction dialog;
    if (dialog.DoModal(owner) != IDOK)
        return std::nullopt;
    return dialog.Selected();
}

void CSchedulerApp::ReportDailyLoad(const FileLoadResult& load) {
    const std::string line = file_messages::LoadLogLine(dailyFile_->FileName(), load);
    if (!line.empty())
        frame_->WriteLog(line);
    if (load.state == FileLoadResult::State::NotRead)
        ShowWarning(daily::texts::LoadFailureMessage(dailyFile_->Path(), load.error));
}

void CSchedulerApp::ShowWarning(const std::string& text) {
    CMessageBox::Warn(frame_ ? frame_->Handle() : nullptr, text);
}

void CSchedulerApp::ShowAbout() {
    CAboutDlg about;
    about.DoModal(MainWindow());
}

HWND CSchedulerApp::MainWindow() const { return frame_ ? frame_->Handle() : nullptr; }

void CSchedulerApp::RegisterAccessoryCommands() {
    CCommandRouter& commands = frame_->Commands();
    commands.SetCommandHandler(cmd::kTipOfTheDay, [this] { RunTipOfTheDay(false); });
    if (services_->installedSoftware)
        commands.SetCommandHandler(cmd::kInstalledSoftware, [this] { OpenInstalledSoftware(); });
    if (!services_->systemSettings)
        return;
    launchers_ = std::make_unique<CSystemLaunchers>(*services_->systemSettings, *frame_, settings_);
    for (LauncherCommand& command : launchers_->Commands()) {
        CCommandRouter::UpdateRule rule;
        if (command.enabled)
            rule = [enabled = command.enabled](CommandState& state) { state.enabled = enabled(); };
        commands.SetCommandHandler(command.id, std::move(command.run), std::move(rule));
    }
}

void CSchedulerApp::RegisterStartWithSession() {
    if (!services_->autostart)
        return;
    autostart_ =
        std::make_unique<CAutostartToggle>(*services_->autostart, settings_, services_->paths->ExecutablePath());
    frame_->Commands().SetCommandHandler(
        cmd::kStartWithSession,
        [this] {
            const std::string warning = autostart_->Toggle();
            if (!warning.empty() && frame_)
                frame_->ShowAppMessageBox(warning, mb::kOk | mb::kIconWarning);
        },
        [this](CommandState& state) { state.checked = autostart_->Checked(); });
}

void CSchedulerApp::RunTipOfTheDay(bool atStartUp) {
    CTipDlg tip({settings_, *services_->files, [this](const std::string& text) {
                     if (frame_)
                         frame_->ShowAppMessageBox(text, mb::kOk | mb::kIconWarning);
                 }});
    if (atStartUp && !tip.ShowAtStartUp())
        return;
    // Without a parent of its own: the main window owns it, as it owns the daily actions.
    tip.DoModal(MainWindow());
}

void CSchedulerApp::OpenInstalledSoftware() {
    CDlgInstalledSoftwares dialog({*services_->installedSoftware, *services_->files, *services_->desktop, settings_});
    dialog.DoModal(MainWindow());
}

}  // namespace quillmere::win32
