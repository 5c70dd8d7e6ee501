#include "app/DailyActionsHost.h"

#include <QPointer>
#include <QTimer>

#include "commands/CommandIds.h"
#include "daily/DailyActionsTexts.h"
#include "daily/DailyCheck.h"
#include "daily/DlgDailyActions.h"
#include "daily/DlgHibernateAndResume.h"
#include "daily/RefreshPlan.h"
#include "frame/MainFrame.h"
#include "qt/LocalText.h"
#include "qt/MessageBox.h"
#include "qt/WaitCursor.h"
#include "schedule/SchedulerView.h"
#include "settings/AppSettings.h"
#include "settings/AppTitle.h"
#include "settings/FileMessages.h"
#include "system/IPowerStatus.h"

namespace quillmere {
namespace {

// Where the platform offers no power status at all.
class NoPowerStatus : public IPowerStatus {
public:
    bool Read(PowerStatusRecord&) override { return false; }
};

}  // namespace

CDailyActionsHost::CDailyActionsHost(const Services& services)
    : services_(services), file_(services.settings.GetDailyActionsFilePath(), services.dateTime, services.files) {
    const CWaitCursor wait;
    load_ = file_.LoadDailyActions(services_.settings.DailyActionTable());
}

CDailyActionsHost::~CDailyActionsHost() = default;

void CDailyActionsHost::Attach(CMainFrame& frame, CSchedulerView& view) {
    frame_ = &frame;
    check_ = std::make_unique<CDailyCheck>(frame,
                                           DailyCheckServices{services_.clock, services_.dateTime, services_.settings,
                                                              [this](const std::string& body) { ShowWarning(body); }});
    view.SetDailyCheck([this] { check_->CheckDailyActions(); });
    QPointer<CSchedulerView> guarded(&view);
    frame.SetWakePlanner([this, guarded](std::int64_t now, bool watched) {
        return PlanNextTick(now, watched, guarded ? guarded->NextDue() : std::nullopt, check_.get());
    });
    frame.Commands().SetCommandHandler(cmd::kDailyActions, [this] { OpenDailyActions(); });
    ReportLoad();

    CAppSettings& settings = services_.settings;
    const IClock& clock = services_.clock;
    IPowerStatus* powerStatus = services_.powerStatus;
    frame.SetHibernateDialog([&settings, &clock, powerStatus, &frame] {
        NoPowerStatus none;
        return CDlgHibernateAndResume::Run({settings, clock, powerStatus ? *powerStatus : none}, &frame);
    });
}

void CDailyActionsHost::OpenDailyActions() {
    if (dialog_) {
        dialog_->BringForward();
        return;
    }
    CDlgDailyActions dialog({services_.settings, file_, services_.clock, services_.dateTime, check_.get()},
                            frame_.data());
    dialog_ = &dialog;
    dialog.exec();
}

CDlgDailyActions* CDailyActionsHost::OpenDialog() const { return dialog_.data(); }

void CDailyActionsHost::ReportLoad() {
    const std::string line = file_messages::LoadLogLine(file_.FileName(), load_);
    if (!line.empty())
        frame_->WriteLog(line);
    if (load_.state != FileLoadResult::State::NotRead)
        return;
    // Once the main window's loop runs, as the schedule's notice comes.
    const std::string text = daily::texts::LoadFailureMessage(file_.Path(), load_.error);
    QTimer::singleShot(0, frame_.data(), [this, text] {
        if (frame_ && !frame_->IsClosing())
            CMessageBox::Tell(WarningBox(text));
    });
}

void CDailyActionsHost::ShowWarning(const std::string& body) { CMessageBox::Ask(WarningBox(body)); }

MessageBoxRequest CDailyActionsHost::WarningBox(const std::string& body) const {
    MessageBoxRequest box;
    box.owner = frame_.data();
    box.title = QString::fromLatin1(kAppTitle);
    box.text = FromLocal(body);
    box.icon = QMessageBox::Warning;
    box.buttons = QMessageBox::Ok;
    // Seen also while the main window hides in the tray.
    box.stayOnTop = true;
    box.objectName = QStringLiteral("dailyWarning");
    return box;
}

}  // namespace quillmere
