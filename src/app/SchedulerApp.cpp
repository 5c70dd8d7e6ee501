#include "app/SchedulerApp.h"

#include "app/AboutDlg.h"
#include "app/AccessoriesHost.h"
#include "engine/EndReason.h"
#include "system/InstanceRequest.h"

#include "app/DailyActionsHost.h"

#include "app/HotKeysHost.h"
#include "commands/CommandIds.h"
#include "engine/ActionLog.h"
#include "engine/AppEngine.h"
#include "engine/MessageBoxTypes.h"
#include "frame/AutostartToggle.h"
#include "frame/MainFrame.h"
#include "platform/PlatformServices.h"
#include "qt/LocalText.h"
#include "qt/MessageBox.h"
#include "qt/ProgramIcon.h"
#include "schedule/ScheduleDialogs.h"
#include "schedule/ScheduleModel.h"
#include "schedule/SchedulerView.h"
#include "settings/AppTitle.h"
#include "settings/SettingsNotice.h"
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <exception>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace quillmere {
namespace {

QtMessageHandler g_handlerBeforeWatch = nullptr;
// The running program, for the messages and failures that end it at once.
CSchedulerApp* g_app = nullptr;
QtMessageHandler g_handlerBeforeApp = nullptr;

// What the platform found amiss before the window system came up (on Linux: a Wayland
// session without Qt's Wayland platform plugin): told at the start, and again should no
// display open because of it.
DisplayStartCheck g_displayStart;

// Qt reports a window system that cannot come up as a fatal message, then aborts.
void ExitOnFatalMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        g_handlerBeforeWatch(type, context, message);
        return;
    }
    if (g_displayStart.noDisplayReason)
        std::fprintf(stderr, "%s: no display could be opened: %s\n", kAppTitle, g_displayStart.noDisplayReason);
    else
        std::fprintf(stderr, "%s: no display could be opened\n", kAppTitle);
    std::fflush(stderr);
    // Nothing is open yet that an orderly exit would have to close.
    std::_Exit(1);
}

}  // namespace

void CSchedulerApp::ExitCleanlyWithoutDisplay() {
    g_displayStart = CheckDisplayStart();
    if (g_displayStart.notice) {
        std::fprintf(stderr, "%s: %s\n", kAppTitle, g_displayStart.notice);
        std::fflush(stderr);
    }
    g_handlerBeforeWatch = qInstallMessageHandler(ExitOnFatalMessage);
}

CSchedulerApp::CSchedulerApp(int& argc, char** argv)
    : QApplication(argc, argv), commandLine_(JoinArguments(argc, argv)), services_(CreatePlatformServices()) {
    if (g_handlerBeforeWatch) {
        qInstallMessageHandler(g_handlerBeforeWatch);
        g_handlerBeforeWatch = nullptr;
    }
    setApplicationName(QString::fromLatin1(kAppTitle));
    setOrganizationName(QString::fromLatin1(kAppTitle));
    // The window's app id on Wayland, so that docks and the desktop tie it to its launcher;
    // on X11 the class, the application name, is the entry's StartupWMClass.
    setDesktopFileName(QString::fromLatin1(kDesktopEntryId));
    setQuitOnLastWindowClosed(false);
    setWindowIcon(ProgramIcon());
    settings_.SetPaths(services_->paths.get());
    engineServices_ = std::make_unique<EngineServices>(EngineServices{
        *services_->clock, *services_->dateTime, *services_->power, *services_->desktop, *services_->errors, settings_,
        *services_->wakeTimers, *services_->windows, *services_->screenSaver, *services_->proxy, *services_->dialUp,
        *services_->launchers, services_->notifier.get(), services_->texts});
}

CSchedulerApp::~CSchedulerApp() {
    if (g_app == this) {
        qInstallMessageHandler(g_handlerBeforeApp);
        g_app = nullptr;
    }
    hotKeys_.reset();
    frame_.reset();
    accessories_.reset();
    // The channel goes before the rest: once its lock is free, the next start may serve.
    services_->instance.reset();
}

bool CSchedulerApp::Startup() {
    // The log's size check has run already, first of all, in HandOffToRunningCopy.
    if (HandleCommandLine())
        return false;

    settings_.SetStore(services_->store.get());
    // A settings file that cannot be used is told once; the program runs on the defaults.
    const std::error_code unusableStore = services_->store->Check();
    if (unusableStore)
        std::fprintf(stderr, "%s: %s\n", kAppTitle,
                     settings_notice::LogLine(services_->store->Location(), unusableStore).c_str());

    // From here on every end says why in the log: an end the program can take up goes
    // through the closing steps, one it cannot (stuck in a start-up step that waits for
    // ever) is at least said.
    lastWordLog_ = settings_.GetLogFilePath();
    g_app = this;
    g_handlerBeforeApp = qInstallMessageHandler(&CSchedulerApp::WatchMessage);
    std::set_terminate([] {
        std::string what = "an exception nobody caught";
        if (const std::exception_ptr failure = std::current_exception()) {
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
        }
        if (g_app)
            g_app->SayLastWord(end_reason::Fatal(what));
        std::abort();
    });
    // Before the frame logs its start: a signal from then on waits for an event loop and
    // closes through the closing steps.
    services_->termination->Watch([this](const std::string& who) { EndProgram(end_reason::Requested(who)); },
                                  [this](const std::string& who) {
                                      SayLastWord(end_reason::Unanswered(who, ITerminationWatcher::kGraceSeconds));
                                  });

    // The daily actions are in memory before the main window's clock can tick.
    daily_ = std::make_unique<CDailyActionsHost>(CDailyActionsHost::Services{
        *services_->clock, *services_->dateTime, settings_, services_->files.get(), services_->powerStatus.get()});
    frame_ = std::make_unique<CMainFrame>(*engineServices_, services_->keyboardLocks.get(), services_->trayHost.get());
    frame_->setWindowTitle(QString::fromLatin1(kAppTitle));
    frame_->Commands().SetCommandHandler(cmd::kAbout, [this] { ShowAbout(); });
    if (services_->clockTimer)
        frame_->SetClockTimer(std::move(services_->clockTimer));
    daily_->Attach(*frame_, CreateView());
    hotKeys_ = std::make_unique<CHotKeysHost>(settings_, *services_->hotKeys);
    hotKeys_->Attach(*frame_);
    accessories_ = std::make_unique<CAccessoriesHost>(
        CAccessoriesHost::Services{settings_, *services_->desktop, services_->files.get(),
                                   services_->installedSoftware.get(), services_->systemSettings.get()});
    accessories_->Attach(*frame_);
    RegisterStartWithSession();
    // Exit, the end of the session and the termination signals all end the message loop,
    // which also ends any dialog still open; the closing steps run after it (Run). Not
    // quit(): it asks the windows to close first and gives up when one refuses, and the
    // main window always refuses (it hides to the tray).
    connect(frame_.get(), &CMainFrame::exitRequested, this, [] { QCoreApplication::exit(0); });
    // Asked at the end of the session and at every save of the session on the way, which
    // is no reason to end; the end itself comes as a quit (event).
    connect(
        this, &QGuiApplication::commitDataRequest, frame_.get(), [this] { CommitData(); }, Qt::DirectConnection);
    if (!pendingEnd_.empty())
        frame_->Exit(pendingEnd_);
    if (unusableStore)
        TellUnusableStore(unusableStore);
    // A start in the notification area goes there, or minimized where there is none.
    if (!request_.startHidden)
        frame_->show();
    else
        frame_->HideToTray();
    // Registered to the main window, which now exists, for the whole run.
    hotKeys_->RegisterStoredHotKeys();

    // A clock set forward or back is measured against at once, not at the next planned tick.
    if (services_->wallClock)
        services_->wallClock->Watch([this] {
            if (frame_)
                frame_->OnWallClockChanged();
        });
    services_->instance->Serve(this);
    // The command line's request runs as the first thing of the message loop, so that an
    // exit asked for while it waits in a dialog or its countdown ends that loop like any
    // other. A start without an action code offers the tip of the day first, the daily
    // actions dialog comes next, and the code runs once both are closed.
    QTimer::singleShot(0, frame_.get(), [this] {
        if (request_.code == -1)
            accessories_->OfferTipAtStartUp();
        if (frame_->IsClosing())
            return;
        if (request_.openDailyActions)
            daily_->OpenDailyActions();
        if (!frame_->IsClosing())
            frame_->RunCommandLineCode(request_.code);
    });
#ifdef __GLIBC__
    // Building the windows and the icons' pictures for the window system leaves the heap
    // full of freed blocks that a program waiting in the tray never reuses: give their
    // pages back once the start is done.
    QTimer::singleShot(0, this, [] { malloc_trim(0); });
#endif
    return true;
}

CSchedulerView& CSchedulerApp::CreateView() {
    // The view loads the schedule as it is made, dropping the entries whose time passed.
    CMainFrame* frame = frame_.get();
    auto* view = new CSchedulerView(
        nullptr,
        CSchedulerView::Services{*services_->clock, *services_->dateTime, settings_, *services_->sound,
                                 services_->files.get()},
        [frame](ActionCode code) { frame->RunAction(code); },
        MakeScheduleDialogs(settings_, *services_->clock, *services_->dateTime, *services_->sound), frame);
    frame->setCentralWidget(view);
    view->RegisterCommands(*frame);
    QPointer<CSchedulerView> guarded(view);
    frame->SetUserExitHandler([guarded] {
        if (guarded)
            guarded->SaveBeforeExit();
    });
    frame->SetClosingHandler([guarded] {
        if (guarded)
            guarded->SaveSchedule();
    });
    view_ = view;
    return *view;
}

int CSchedulerApp::Run() {
    // An exit asked for during start-up (a signal while the command line's action waited
    // in its countdown) has already ended every loop there was: do not start another.
    const int code = frame_ && frame_->IsClosing() ? 0 : exec();
    // Ended by someone else than the program's own Exit (code that calls QCoreApplication::exit).
    if (frame_ && !frame_->IsClosing())
        frame_->Exit(end_reason::LoopEnded("exit code " + std::to_string(code)));
    if (frame_)
        frame_->Close();
    return code;
}

bool CSchedulerApp::event(QEvent* event) {
    if (event->type() == QEvent::Quit) {
        // A session manager's "die" comes this way: without one, the window system's own.
        EndProgram(sessionId().isEmpty() ? end_reason::QuitRequested() : end_reason::SessionEnd());
        return true;
    }
    return QApplication::event(event);
}

void CSchedulerApp::EndProgram(const std::string& why) {
    if (frame_)
        frame_->Exit(why);
    else if (pendingEnd_.empty())
        pendingEnd_ = why;
}

void CSchedulerApp::CommitData() {
    if (view_)
        view_->SaveSchedule();
    if (frame_)
        frame_->SavePlacement();
}

void CSchedulerApp::TellUnusableStore(const std::error_code& why) {
    const std::string location = services_->store->Location();
    frame_->WriteLog(settings_notice::LogLine(location, why));
    MessageBoxRequest box;
    box.owner = frame_.get();
    box.title = QString::fromLatin1(kAppTitle);
    box.text = FromLocal(settings_notice::Message(location, why));
    box.icon = QMessageBox::Warning;
    box.buttons = QMessageBox::Ok;
    box.objectName = QStringLiteral("settingsWarning");
    // Once the message loop runs, beside whatever the start goes on to do.
    QPointer<CMainFrame> frame(frame_.get());
    QTimer::singleShot(0, frame_.get(), [frame, box] {
        if (frame && !frame->IsClosing())
            CMessageBox::Tell(box);
    });
}

void CSchedulerApp::SayLastWord(const std::string& line) const {
    std::fprintf(stderr, "%s\n", line.c_str());
    const std::string path = lastWordLog_;
    CActionLog([path] { return path; }, *services_->clock, *services_->dateTime).WriteLog(line);
}

void CSchedulerApp::WatchMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    g_handlerBeforeApp(type, context, message);
    CSchedulerApp* app = g_app;
    if (!app)
        return;
    if (type == QtFatalMsg) {
        app->SayLastWord(end_reason::Fatal(ToLocal(message)));
        return;
    }
    // Qt ends the process (exit(1)) as soon as this returns.
    if ((type == QtWarningMsg || type == QtCriticalMsg) && !app->displayLost_ && app->services_->display &&
        QThread::currentThread() == app->thread() && app->services_->display->Broken())
        app->OnDisplayLost();
}

void CSchedulerApp::OnDisplayLost() {
    displayLost_ = true;
    if (frame_) {
        frame_->Exit(end_reason::DisplayLost());
        frame_->Close();
    } else {
        SayLastWord(end_reason::DisplayLost());
    }
    // The next start may serve at once.
    services_->instance.reset();
}

bool CSchedulerApp::HandleCommandLine() {
    const std::string arguments = ReduceCommandLine(commandLine_, services_->paths->ExecutablePath());
    request_ = ReadCommandLine(arguments);
    const HandOffResult result = DeliverToRunningCopy(request_, *services_->instance);
    if (const std::string line = HandOffErrorLine(result); !line.empty())
        std::fprintf(stderr, "%s\n", line.c_str());
    handOffStatus_ = HandOffExitStatus(result.handOff);
    return result.handOff != HandOff::NoRunningCopy;
}

void CSchedulerApp::OnShowRequest() {
    if (frame_)
        frame_->ShowMainWindow();
}

void CSchedulerApp::OnDailyActionsRequest() {
    if (frame_ && !frame_->IsClosing())
        daily_->OpenDailyActions();
}

ActionResult CSchedulerApp::OnRunActionRequest(unsigned code) {
    return frame_ ? frame_->HandleRunActionRequest(code) : ActionResult{};
}

void CSchedulerApp::OnRunActionDropped(unsigned code) {
    if (frame_)
        frame_->WriteLog(DroppedRequestLogLine(code));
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
            if (!warning.empty())
                frame_->ShowAppMessageBox(warning, mb::kOk | mb::kIconWarning);
        },
        [this](CommandState& state) {
            state.checkable = true;
            state.checked = autostart_->Checked();
        });
}

void CSchedulerApp::ShowAbout() {
    CAboutDlg about(frame_.get());
    about.exec();
}

}  // namespace quillmere
