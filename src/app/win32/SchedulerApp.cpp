#include "app/win32/SchedulerApp.h"

#include <commctrl.h>
#include <objbase.h>

#include "app/win32/AboutDlg.h"
#include "engine/ActionLog.h"
#include "engine/AppEngine.h"
#include "frame/CommandIds.h"
#include "frame/win32/FrameMessages.h"
#include "frame/win32/MainFrame.h"
#include "platform/PlatformServices.h"
#include "schedule/win32/SchedulerView.h"

namespace quillmere::win32 {

CSchedulerApp::CSchedulerApp(std::string commandLine)
    : commandLine_(std::move(commandLine)), services_(CreatePlatformServices()) {
    settings_.SetPaths(services_->paths.get());
    engineServices_ =
        std::make_unique<EngineServices>(EngineServices{*services_->clock, *services_->dateTime, *services_->power,
                                                        *services_->desktop, *services_->errors, settings_,
                                                        *services_->wakeTimers});
}

CSchedulerApp::~CSchedulerApp() {
    // The frame's window goes first (its closing steps use the view), then the view.
    frame_.reset();
    view_.reset();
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
        services_->termination->Watch([this] {
            if (frame_)
                frame_->Exit();
        });

    frame_ = std::make_unique<CMainFrame>(*engineServices_, services_->keyboardLocks.get());
    frame_->Commands().SetCommandHandler(cmd::kAbout, [this] { ShowAbout(); });
    if (!frame_->Create([this](HWND frame) { return CreateView(frame); })) {
        handOffStatus_ = 1;
        return false;
    }
    view_->RegisterCommands(frame_->Commands());
    CSchedulerView* view = view_.get();
    frame_->SetRefreshHandler([view] { view->RefreshSchedule(); });
    frame_->SetClosingHandler([view] { view->SaveSchedule(); });

    const HWND window = frame_->Handle();
    ShowWindow(window, request_.startHidden ? SW_HIDE : showCommand);
    UpdateWindow(window);
    if (services_->instance)
        services_->instance->Serve(this);
    // The command line's code runs as the first thing of the loop, so that an exit asked
    // for while it waits in its countdown ends that loop like any other.
    if (request_.code != -1)
        PostMessageA(window, WM_RUN_COMMAND_LINE, static_cast<WPARAM>(request_.code), 0);
    return true;
}

HWND CSchedulerApp::CreateView(HWND frame) {
    // The view loads the schedule as it is made, dropping the entries whose time passed.
    CMainFrame* mainFrame = frame_.get();
    view_ = std::make_unique<CSchedulerView>(
        CSchedulerView::Services{*services_->clock, *services_->dateTime, settings_, *services_->sound,
                                 services_->files.get()},
        [mainFrame](ActionCode code) { mainFrame->RunAction(code); });
    return view_->Create(frame) ? view_->Handle() : nullptr;
}

int CSchedulerApp::Run() {
    MSG message{};
    int status = 0;
    for (;;) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0) {
            status = static_cast<int>(message.wParam);
            break;
        }
        if (got < 0)
            break;
        if (frame_ && frame_->TranslateAccelerators(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return status;
}

bool CSchedulerApp::HandleCommandLine() {
    const std::string arguments = ReduceCommandLine(commandLine_, services_->paths->ExecutablePath());
    request_ = ReadCommandLine(arguments);
    if (!services_->instance)
        return false;
    const HandOff handOff = DeliverToRunningCopy(request_, *services_->instance);
    handOffStatus_ = handOff == HandOff::Failed ? 1 : 0;
    return handOff != HandOff::NoRunningCopy;
}

void CSchedulerApp::OnShowRequest() {
    if (frame_)
        frame_->ShowMainWindow();
}

void CSchedulerApp::OnDailyActionsRequest() {
    // The daily actions dialog comes with its own part of the program; until then the
    // request shows the window, where the user will find it.
    OnShowRequest();
}

void CSchedulerApp::OnRunActionRequest(unsigned code) {
    if (frame_)
        frame_->HandleRunActionRequest(code);
}

void CSchedulerApp::ShowAbout() {
    CAboutDlg about;
    about.DoModal(frame_ ? frame_->Handle() : nullptr);
}

}  // namespace quillmere::win32
